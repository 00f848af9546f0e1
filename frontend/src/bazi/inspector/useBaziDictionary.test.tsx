import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { SupportedLanguage } from '../../i18n/languages';
import { translationOptions } from '../../i18n/setup';
import { addTextTreeBundle } from '../../i18n/textTree';
import { useBaziDictionary, type DictionaryState } from './useBaziDictionary';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

interface Pending {
  language: SupportedLanguage;
  resolve: () => void;
  reject: () => void;
}

// A chunk loader whose answers the test gives, one language at a time.
function scriptedLoader(instance: I18n) {
  const pending: Pending[] = [];
  const load = (_: I18n, language: SupportedLanguage) =>
    new Promise<void>((resolve, reject) => {
      pending.push({
        language,
        resolve: () => {
          addTextTreeBundle(instance, language, 'bazi', { gan_xiang: { jia_xiang: `jia in ${language}` } });
          resolve();
        },
        reject: () => reject(new TypeError('Failed to fetch dynamically imported module')),
      });
    });
  const take = (language: SupportedLanguage) => {
    const at = pending.findIndex((p) => p.language === language);
    if (at < 0) throw new Error(`no load of ${language}`);
    return pending.splice(at, 1)[0]!;
  };
  return { load, pending, take };
}

let root: Root;
let instance: I18n;
let seen: DictionaryState[];

beforeEach(async () => {
  instance = i18next.createInstance();
  // Own resources: the shared table object would carry bundles from one test to the next.
  await instance.init({ ...translationOptions('en'), resources: {} });
  root = createRoot(document.createElement('div'));
  seen = [];
});
afterEach(() => act(() => root.unmount()));

function Probe({ language, load }: { language: SupportedLanguage; load: Parameters<typeof useBaziDictionary>[1] }) {
  seen.push(useBaziDictionary(language, load));
  return null;
}

const show = (language: SupportedLanguage, load: Parameters<typeof useBaziDictionary>[1]) =>
  act(() =>
    root.render(
      <I18nextProvider i18n={instance}>
        <Probe language={language} load={load} />
      </I18nextProvider>,
    ),
  );
const answer = (fn: () => void) => act(async () => fn());
const state = () => seen[seen.length - 1];

describe('the dictionary of the interface language', () => {
  it('loads each language’s chunk once and is ready when it arrives', async () => {
    const loader = scriptedLoader(instance);
    await show('en', loader.load);
    expect(state()).toBe('loading');
    expect(loader.pending.map((p) => p.language)).toEqual(['en']);
    await answer(() => loader.take('en').resolve());
    expect(state()).toBe('ready');
    expect(instance.getResource('en', 'bazi', 'gan_xiang.jia_xiang')).toBe('jia in en');

    await show('ko', loader.load);
    expect(state()).toBe('loading');
    await answer(() => loader.take('ko').resolve());
    expect(state()).toBe('ready');

    // Back to a language already present: ready at once, nothing fetched.
    await show('en', loader.load);
    expect(state()).toBe('ready');
    expect(loader.pending).toEqual([]);
  });

  it('drops the answer for a language that is no longer shown', async () => {
    const loader = scriptedLoader(instance);
    await show('en', loader.load);
    await show('ja', loader.load);
    await answer(() => loader.take('en').resolve());
    expect(state()).toBe('loading');
    await show('th', loader.load);
    await answer(() => loader.take('ja').reject());
    expect(state()).toBe('loading');
    await answer(() => loader.take('th').resolve());
    expect(state()).toBe('ready');
  });

  it('stays failed until the language changes, then tries again', async () => {
    const loader = scriptedLoader(instance);
    await show('es', loader.load);
    await answer(() => loader.take('es').reject());
    expect(state()).toBe('error');
    await show('ja', loader.load);
    expect(state()).toBe('loading');
    await show('es', loader.load);
    expect(state()).toBe('loading');
    await answer(() => loader.take('es').resolve());
    expect(state()).toBe('ready');
  });
});
