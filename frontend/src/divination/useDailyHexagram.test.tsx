import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestRoot } from '../shared/testRoot';
import { getDailyHexagramAnalysis, getDailyHexagramState, saveDailyHexagramState } from '../host/commands';
import type { DesktopDailyHexagramState } from '../host/types';
import type { SupportedLanguage } from '../i18n/languages';
import { DRAW_DELAY_MS, newDailyState, todayDateKey } from './dailyHexagram';
import { loadHexagramBook, type HexagramBook } from './hexagramBook';
import { useDailyHexagram, type DailyHexagramModel } from './useDailyHexagram';

vi.mock('../host/commands', () => ({
  getDailyHexagramState: vi.fn(),
  saveDailyHexagramState: vi.fn(),
  getDailyHexagramAnalysis: vi.fn(),
}));

const getState = vi.mocked(getDailyHexagramState);
const save = vi.mocked(saveDailyHexagramState);
const analyse = vi.mocked(getDailyHexagramAnalysis);

let book: HexagramBook;
beforeAll(async () => {
  book = await loadHexagramBook('en');
});

// Bottom first: yang, yin, yin, yin, yang, yin is 010001 top first, hexagram 3.
const LINES = ['yang', 'yin', 'yin', 'yin', 'yang', 'yin'] as const;
const today = (fields: Partial<DesktopDailyHexagramState> = {}) => ({ ...newDailyState([...LINES]), ...fields });
const analysis = (hexagramNumber = 3) => ({ analysis: 'summary', answerContent: 'long reading', fullName: 'Zhun', hexagramNumber, id: '7' });

describe('the daily hexagram in a view', () => {
  const root = useTestRoot();
  let model: DailyHexagramModel;
  const notices: string[] = [];
  const expired = vi.fn();

  function Probe({ signedIn, language }: { signedIn: boolean; language: SupportedLanguage }) {
    model = useDailyHexagram(signedIn, language, book, { onNotifyKey: (key) => notices.push(key), onSessionExpired: expired });
    return null;
  }

  beforeEach(() => {
    notices.length = 0;
    expired.mockReset();
    getState.mockReset().mockResolvedValue(null);
    save.mockReset().mockImplementation(async (state) => state);
    analyse.mockReset().mockResolvedValue(analysis());
  });

  describe('the daily draw', () => {
    it('treats yesterday’s state as none, then draws, waits and saves today’s', async () => {
      getState.mockResolvedValue({ ...today(), dateKey: '2000-01-01' });
      root.render(<Probe signedIn={false} language="en" />);
      expect(model.hydrating).toBe(true);
      await root.settle();
      expect(model.hydrating).toBe(false);
      expect(model.state).toBeNull();

      vi.spyOn(crypto, 'getRandomValues').mockImplementation((values) => {
        (values as Uint32Array).set([2, 7, 4, 9, 11, 6]);
        return values;
      });
      root.render(<Probe signedIn={false} language="en" />);
      model.draw();
      model.draw();
      await root.settle();
      expect(model.drawing).toBe(true);
      expect(save).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(DRAW_DELAY_MS);
      await root.settle();
      expect(save).toHaveBeenCalledTimes(1);
      const saved = save.mock.calls[0]![0];
      expect(saved).toMatchObject({ dateKey: todayDateKey(), lines: ['yin', 'yang', 'yin', 'yang', 'yang', 'yin'], version: 1, accountInterpretation: null });
      expect(model.drawing).toBe(false);
      expect(model.state?.lines).toEqual(saved.lines);
      expect(model.hexagram?.binary).toBe('011010');
      expect(analyse).not.toHaveBeenCalled();
    });

    it('keeps today’s state and ignores a further draw', async () => {
      getState.mockResolvedValue(today());
      root.render(<Probe signedIn={false} language="en" />);
      await root.settle();
      expect(model.hexagram?.number).toBe(3);
      model.draw();
      await vi.advanceTimersByTimeAsync(DRAW_DELAY_MS);
      expect(save).not.toHaveBeenCalled();
    });

    it('shows an unsaved draw and says so when the save fails; a load failure is told too', async () => {
      getState.mockRejectedValue(new Error('DAILY_HEXAGRAM_STATE_READ_FAILED'));
      save.mockRejectedValue(new Error('DAILY_HEXAGRAM_STATE_WRITE_FAILED'));
      root.render(<Probe signedIn={false} language="en" />);
      await root.settle();
      expect(notices).toEqual(['yijing.daily.loadFailed']);
      model.draw();
      await vi.advanceTimersByTimeAsync(DRAW_DELAY_MS);
      await root.settle();
      expect(model.state?.dateKey).toBe(todayDateKey());
      expect(notices).toEqual(['yijing.daily.loadFailed', 'yijing.daily.saveFailed']);
    });
  });

  describe('the analysis', () => {
    it('is asked once per day and language, stored, and asked again for a new language only', async () => {
      getState.mockResolvedValue(today());
      root.render(<Probe signedIn language="en" />);
      await root.settle(3);
      expect(analyse).toHaveBeenCalledTimes(1);
      expect(analyse).toHaveBeenCalledWith({ locale: 'en', yinYangString: '100010' });
      expect(save).toHaveBeenLastCalledWith(
        expect.objectContaining({ accountAnalysis: 'summary', accountInterpretation: 'long reading', accountName: 'Zhun', accountLocale: 'en' }),
      );
      expect(model.state?.accountLocale).toBe('en');

      root.render(<Probe signedIn language="en" />);
      await root.settle(2);
      expect(analyse).toHaveBeenCalledTimes(1);

      root.render(<Probe signedIn language="ja" />);
      await root.settle(3);
      expect(analyse).toHaveBeenCalledTimes(2);
      expect(analyse).toHaveBeenLastCalledWith({ locale: 'ja', yinYangString: '100010' });
      expect(model.state?.accountLocale).toBe('ja');
    });

    it('changes nothing when the reply names another hexagram or is missing', async () => {
      getState.mockResolvedValue(today());
      analyse.mockResolvedValue(analysis(4));
      root.render(<Probe signedIn language="en" />);
      await root.settle(3);
      expect(analyse).toHaveBeenCalledTimes(1);
      expect(save).not.toHaveBeenCalled();
      expect(model.state?.accountInterpretation).toBeNull();
    });

    it('is not asked signed out, and a stored reading of the language asks nothing', async () => {
      getState.mockResolvedValue(today({ accountInterpretation: 'stored', accountLocale: 'en' }));
      root.render(<Probe signedIn={false} language="ja" />);
      await root.settle(2);
      root.render(<Probe signedIn language="en" />);
      await root.settle(2);
      expect(analyse).not.toHaveBeenCalled();
    });

    it('reports an expired session and does not ask a failed key again', async () => {
      getState.mockResolvedValue(today());
      analyse.mockRejectedValue(new Error('AUTH_EXPIRED'));
      root.render(<Probe signedIn language="en" />);
      await root.settle(3);
      expect(expired).toHaveBeenCalledTimes(1);
      analyse.mockRejectedValue(new Error('DAILY_HEXAGRAM_ANALYSIS_FAILED'));
      root.render(<Probe signedIn language="ko" />);
      await root.settle(3);
      root.render(<Probe signedIn language="en" />);
      await root.settle(3);
      expect(analyse.mock.calls.map(([args]) => args.locale)).toEqual(['en', 'ko']);
      expect(expired).toHaveBeenCalledTimes(1);
      expect(notices).toEqual([]);
    });
  });
});
