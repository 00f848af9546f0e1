import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { LanguageSwitcher } from './LanguageSwitcher';
import { LANGUAGE_STORAGE_KEY } from './languages';
import { initI18n } from './setup';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('LanguageSwitcher', () => {
  let instance: I18n;
  let host: HTMLDivElement;
  let root: Root;

  beforeEach(() => {
    localStorage.clear();
    instance = initI18n(i18next.createInstance(), 'ko');
    host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    act(() =>
      root.render(
        <I18nextProvider i18n={instance}>
          <LanguageSwitcher />
        </I18nextProvider>,
      ),
    );
  });

  afterEach(() => {
    act(() => root.unmount());
    host.remove();
    localStorage.clear();
  });

  const select = () => host.querySelector('select') as HTMLSelectElement;

  const choose = async (value: string) => {
    await act(async () => {
      select().value = value;
      select().dispatchEvent(new Event('change', { bubbles: true }));
    });
  };

  it('lists the seven languages under their own names, the current one selected', () => {
    const options = [...select().options].map((o) => [o.value, o.textContent]);
    expect(options).toEqual([
      ['zh-Hans', '简体中文'],
      ['zh-Hant', '繁體中文'],
      ['en', 'English'],
      ['es', 'Español'],
      ['ja', '日本語'],
      ['ko', '한국어'],
      ['th', 'ไทย'],
    ]);
    expect(select().value).toBe('ko');
  });

  it('is labelled in the current language and relabels itself after a change', async () => {
    const label = host.querySelector('label.language-switcher');
    expect(label?.querySelector('.visually-hidden')?.textContent).toBe('인터페이스 언어');
    expect(select().getAttribute('aria-label')).toBe('인터페이스 언어');
    await choose('es');
    expect(select().getAttribute('aria-label')).toBe('Idioma de la interfaz');
    expect(select().value).toBe('es');
  });

  it('applies and remembers the choice', async () => {
    await choose('en');
    expect(instance.language).toBe('en');
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('en');
    expect(document.documentElement.lang).toBe('en');
  });
});
