import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDailyHexagramState, getHexagramContent, getHexagramImage, saveDailyHexagramState } from '../host/commands';
import { initI18n } from '../i18n/setup';
import { newDailyState } from './dailyHexagram';
import { DailyHexagramView } from './DailyHexagramView';
import { loadHexagramBook, type HexagramBook } from './hexagramBook';

vi.mock('../host/commands', () => ({
  getDailyHexagramState: vi.fn(),
  saveDailyHexagramState: vi.fn(),
  getDailyHexagramAnalysis: vi.fn(),
  getHexagramContent: vi.fn(),
  getHexagramImage: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
let book: HexagramBook;
beforeAll(async () => {
  i18n = initI18n(i18next.createInstance(), 'en');
  book = await loadHexagramBook('en');
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  root = createRoot(container);
  vi.mocked(getDailyHexagramState).mockResolvedValue(newDailyState(['yang', 'yin', 'yin', 'yin', 'yang', 'yin']));
  vi.mocked(saveDailyHexagramState).mockImplementation(async (state) => state);
  vi.mocked(getHexagramContent).mockResolvedValue(undefined);
  vi.mocked(getHexagramImage).mockResolvedValue(undefined);
});
afterEach(() => act(() => root.unmount()));

async function render(loaded: HexagramBook | null, signedIn = false) {
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <DailyHexagramView book={loaded} language="en" signedIn={signedIn} onNotify={() => undefined} onSessionExpired={() => undefined} />
      </I18nextProvider>,
    );
  });
}

const phase = () => container.querySelector('.daily-hexagram')?.getAttribute('data-phase');

describe('the daily view', () => {
  it('keeps today’s draw behind the placeholder until its texts arrive, never offering the deck', async () => {
    await render(null);
    expect(phase()).toBe('hydrating');
    expect(container.querySelector('.daily-draw-button')).toBeNull();
    await render(book);
    expect(phase()).toBe('result');
    expect(container.querySelector('.daily-hexagram')?.getAttribute('data-number')).toBe('3');
    expect(container.querySelector('.hexagram-hero-name')?.textContent).toBe('Zhun - Difficulty at the Beginning');
  });

  it('offers the deck when nothing is kept for today', async () => {
    vi.mocked(getDailyHexagramState).mockResolvedValue(null);
    await render(null);
    expect(phase()).toBe('draw');
    expect(container.querySelector('.daily-draw-button')?.textContent).toBe(i18n.t('yijing.daily.draw'));
  });

  it('shows the stored account reading only while signed in', async () => {
    const drawn = newDailyState(['yang', 'yin', 'yin', 'yin', 'yang', 'yin']);
    vi.mocked(getDailyHexagramState).mockResolvedValue({ ...drawn, accountInterpretation: 'The reading of the day', accountLocale: 'en' });
    const shown = () => ({ section: container.querySelector('.daily-account') !== null, badge: container.querySelector('.daily-account-badge') !== null });
    await render(book);
    expect(phase()).toBe('result');
    expect(shown()).toEqual({ section: false, badge: false });
    await render(book, true);
    expect(shown()).toEqual({ section: true, badge: true });
  });
});
