// A React root with its own i18n instance for view tests, mounted before each
// test and taken down after it, back in English.
import i18next, { type i18n as I18n } from 'i18next';
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach } from 'vitest';
import { initI18n } from '../i18n/setup';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function i18nTestRoot() {
  const view = { i18n: undefined as unknown as I18n, container: undefined as unknown as HTMLDivElement };
  let root: Root | undefined;
  beforeAll(() => {
    view.i18n = initI18n(i18next.createInstance(), 'en');
  });
  beforeEach(() => {
    view.container = document.createElement('div');
    document.body.append(view.container);
    root = createRoot(view.container);
  });
  afterEach(async () => {
    act(() => root?.unmount());
    view.container.remove();
    await act(async () => void (await view.i18n.changeLanguage('en')));
  });
  return Object.assign(view, {
    render: (node: ReactNode) =>
      act(async () => {
        root?.render(<I18nextProvider i18n={view.i18n}>{node}</I18nextProvider>);
      }),
    switchLanguage: (code: string) => act(async () => void (await view.i18n.changeLanguage(code))),
  });
}
