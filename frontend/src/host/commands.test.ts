import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as commands from './commands';
import { COMMAND_NAMES } from './commands.generated';
import type { DesktopDailyHexagramState } from './types';

interface TableArg {
  key: string;
  type: string;
  optional?: boolean;
}
interface TableCommand {
  name: string;
  args: TableArg[];
  wrapper: string;
}
const table: { commands: TableCommand[] } = JSON.parse(
  // Tests run from the frontend folder.
  readFileSync(resolve(process.cwd(), '../src/shell/commands.json'), 'utf8'),
);
const byName = new Map(table.commands.map((c) => [c.name, c]));
const camel = (name: string) => name.replace(/_([a-z0-9])/g, (_, c: string) => c.toUpperCase());

const DAILY_STATE: DesktopDailyHexagramState = {
  accountAnalysis: null,
  accountInterpretation: null,
  accountLocale: null,
  accountName: null,
  dateKey: '2026-12-17',
  lines: ['yin', 'yang', 'yin', 'yang', 'yang', 'yin'],
  startTime: '2026-12-17T08:00:00.000Z',
  version: 1,
};

type Bridge = ReturnType<typeof vi.fn>;
let bridge: Bridge;

function installHost(answer: (cmd: string, args: Record<string, unknown>) => unknown = () => ({})) {
  bridge = vi.fn((cmd: string, args: Record<string, unknown>) => Promise.resolve(answer(cmd, args)));
  Object.defineProperty(window, '__ZUVO_HOST__', { value: { invoke: bridge }, configurable: true, writable: true });
}

afterEach(() => {
  delete (window as { __ZUVO_HOST__?: unknown }).__ZUVO_HOST__;
  vi.restoreAllMocks();
});

function lastCall(): [string, Record<string, unknown>] {
  const call = bridge.mock.calls.at(-1);
  if (!call) throw new Error('no host call');
  return [call[0] as string, call[1] as Record<string, unknown>];
}

describe('one wrapper per command of the table', () => {
  it('exists for every command the page calls, and none for the two it never calls', () => {
    const exported = commands as Record<string, unknown>;
    expect(COMMAND_NAMES).toHaveLength(159);
    for (const c of table.commands) {
      const wrapper = exported[camel(c.name)];
      if (c.wrapper === 'none') expect(wrapper, c.name).toBeUndefined();
      else expect(typeof wrapper, c.name).toBe('function');
    }
  });
});

describe('outside the host', () => {
  it.each([
    ['runtimeInfo', () => commands.runtimeInfo(), { ...commands.BROWSER_PREVIEW_RUNTIME_INFO }],
    ['ensureSession', () => commands.ensureSession('en'), { expiresAtUnixSeconds: null, refreshDeferred: false, refreshed: false, signedIn: false }],
    ['getDesktopAlmanacState', () => commands.getDesktopAlmanacState(), { favorites: [], recentQueries: [], version: 1 }],
    ['clearAlmanacFavorites', () => commands.clearAlmanacFavorites(), { favorites: [], recentQueries: [], version: 1 }],
    ['recordAlmanacQuery', () => commands.recordAlmanacQuery('wedding', 1), { favorites: [], recentQueries: [], version: 1 }],
    ['toggleAlmanacFavorite', () => commands.toggleAlmanacFavorite({ activityKey: 'a', dateKey: '2026-01-01', type: 1 }), { favorited: false, state: { favorites: [], recentQueries: [], version: 1 } }],
    ['listCalendarNotes', () => commands.listCalendarNotes({ endAt: 'b', locale: 'en', startAt: 'a' }), []],
    ['getDailyHexagramState', () => commands.getDailyHexagramState(), null],
    ['saveDailyHexagramState', () => commands.saveDailyHexagramState(DAILY_STATE), DAILY_STATE],
    ['listLiuyaoRecords', () => commands.listLiuyaoRecords(), undefined],
    ['saveLiuyaoRecord', () => commands.saveLiuyaoRecord({ input: {} }), undefined],
  ])('%s answers its preview value', async (_name, call, expected) => {
    await expect(call()).resolves.toEqual(expected);
  });

  it('answers the 19 default preference fields and remembers nothing between calls', async () => {
    const defaults = await commands.getDesktopPreferences();
    expect(Object.keys(defaults)).toHaveLength(19);
    expect(defaults).toMatchObject({ version: 5, coinCode: 'CLASSIC', baziShowShenSha: true, qimenTrueSolarLongitude: null });
    expect((await commands.setDesktopCoinCode('USD')).coinCode).toBe('USD');
    const after = await commands.setDesktopDivinationTool('qimen');
    expect(after).toMatchObject({ coinCode: 'CLASSIC', divinationTool: 'qimen' });
    expect(await commands.setDesktopQimenPreferences({ dingJuMethod: 'zhirun', showAnGan: true, trueSolarCity: 'Taipei', trueSolarEnabled: true, trueSolarLongitude: 121.5 })).toMatchObject({
      divinationTool: 'qimen', qimenDingJuMethod: 'zhirun', qimenShowAnGan: true, qimenTrueSolarCity: 'Taipei', qimenTrueSolarEnabled: true, qimenTrueSolarLongitude: 121.5,
    });
    expect(await commands.setDesktopBaziInspectorPreferences(true, 325.5)).toMatchObject({ baziInspectorCollapsed: true, baziInspectorWidth: 325.5 });
    expect(await commands.recordDesktopProfileBirthdayMutation('2026-12-17')).toMatchObject({ profileBirthdayMutationCount: 1, profileBirthdayMutationDate: '2026-12-17' });
    expect(commands.DEFAULT_DESKTOP_PREFERENCES.coinCode).toBe('CLASSIC');
  });

  it('prints and opens legal pages through the browser instead of the host', async () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined);
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    await commands.printWebview('landscape');
    await commands.openLegalDocument('privacy', 'zh-Hant');
    expect(print).toHaveBeenCalledOnce();
    expect(open).toHaveBeenCalledWith('https://www.tevrando.com/zh-Hant/legal/tevrando/privacy', '_blank', 'noopener,noreferrer');
  });
});

describe('inside the host', () => {
  beforeEach(() => installHost());

  it.each([
    ['width 325.5 is sent as 326', () => commands.setDesktopBaziInspectorPreferences(false, 325.5), { collapsed: false, width: 326 }],
    ['width 325.4 is sent as 325', () => commands.setDesktopBaziInspectorPreferences(false, 325.4), { collapsed: false, width: 325 }],
    ['notifications: default limit and unread flag, no absent cursor', () => commands.listNotifications({ locale: 'en' }), { locale: 'en', query: { limit: 20, unreadOnly: false } }],
    ['feedback messages always ask for 30', () => commands.listFeedbackMessages({ id: 7, lastId: 3, locale: 'ja' }), { id: 7, lastId: 3, limit: 30, locale: 'ja' }],
    ['QR sign-in defaults to zh-Hans', () => commands.beginQrLogin(), { locale: 'zh-Hans' }],
    ['bazi records defaults', () => commands.listBaziRecords({ locale: 'en' }), { category: 'default', limit: 20, locale: 'en', page: 1, searchQuery: '' }],
    ['a null value is passed on as null', () => commands.listBaziRecords({ limit: null }), { category: 'default', limit: null, page: 1, searchQuery: '' }],
    ['prediction notes default limit', () => commands.listBaziPredictionNotes({ baziId: 0 }), { baziId: 0, limit: 20 }],
    ['ziwei reports defaults', () => commands.listZiweiReports({ reportType: 'life' }), { reportType: 'life', limit: 50, page: 1 }],
    ['bazi reports by type defaults', () => commands.listBaziReportsByType({ reportType: 'daily' }), { reportType: 'daily', limit: 30, page: 1 }],
    ['account points default limit', () => commands.listAccountPoints({}), { limit: 20 }],
    ['tool lists nest their query', () => commands.listDreamRecords({ status: 2, locale: 'th' }), { locale: 'th', query: { limit: 30, status: 2 } }],
    ['naming list adds its type as text', () => commands.listQimingRecords({ namingType: 1 }), { query: { limit: 30, namingType: '1' } }],
    ['marriage list sends its status list as text', () => commands.listHehunRecords({ status: 2 }), { query: { limit: 30, status: '2' } }],
    ['partnership list keeps a status list', () => commands.listHehuoRecords({ status: '1,2' }), { query: { limit: 30, status: '1,2' } }],
    ['palm list sends its status as text', () => commands.listBiometricRecords({ module: 'palm', status: -2 }), { query: { limit: 30, module: 'palm', status: '-2' } }],
    ['k-line list sends its status as text', () => commands.listKlineRecords({ status: 3 }), { query: { limit: 30, status: '3' } }],
    ['dream list keeps a numeric status', () => commands.listDreamRecords({ status: 2 }), { query: { limit: 30, status: 2 } }],
    ['palm and face list adds its module', () => commands.listBiometricRecords({ module: 'palmistry' }), { query: { limit: 30, module: 'palmistry' } }],
    ['k-line list nests its query', () => commands.listKlineRecords({ lastId: 9 }), { query: { lastId: 9, limit: 30 } }],
    ['liuyao list keeps its members at the top', () => commands.listLiuyaoRecords({ status: -1 }), { limit: 20, status: -1 }],
    ['meihua list default limit', () => commands.listMeihuaRecords({ lastId: 4 }), { lastId: 4, limit: 20 }],
    ['PNG export nests its input', () => commands.savePngExport({ pngBase64: 'AA==', suggestedName: 'chart.png' }), { input: { pngBase64: 'AA==', suggestedName: 'chart.png' } }],
    ['chat message nests its input beside the locale', () => commands.sendReportChatMessage({ clientMsgId: 'c', content: 'hi', sessionId: 3, locale: 'ko' }), { input: { clientMsgId: 'c', content: 'hi', sessionId: 3 }, locale: 'ko' }],
    ['chat session nests its input', () => commands.createReportChatSession({ refId: 1, refType: 'bazi', title: 't' }), { input: { refId: 1, refType: 'bazi', title: 't' } }],
    ['daily hexagram state goes as input', () => commands.saveDailyHexagramState(DAILY_STATE), { input: DAILY_STATE }],
    ['qimen settings are the argument object itself', () => commands.setDesktopQimenPreferences({ dingJuMethod: 'chaibu', showAnGan: false, trueSolarCity: '', trueSolarEnabled: false }), { dingJuMethod: 'chaibu', showAnGan: false, trueSolarCity: '', trueSolarEnabled: false }],
  ])('%s', async (_name, call, expected) => {
    await call();
    expect(lastCall()[1]).toStrictEqual(expected);
  });

  it('sends only arguments the command declares, and every required one', async () => {
    const calls: Array<() => Promise<unknown>> = [
      () => commands.runtimeInfo(),
      () => commands.printWebview('portrait'),
      () => commands.openLegalDocument('agreement', 'en'),
      () => commands.getDesktopPreferences(),
      () => commands.setDesktopCoinCode('USD'),
      () => commands.setDesktopDivinationTool('meihua'),
      () => commands.setDesktopZiweiDayDivide('current'),
      () => commands.setDesktopQimenPreferences({ dingJuMethod: 'chaibu', showAnGan: false, trueSolarCity: '', trueSolarEnabled: true, trueSolarLongitude: 120 }),
      () => commands.setDesktopBaziPreferences({ isMangPai: false, lateZiSect: true, reverseZhuOrder: false, showLiuShi: false, showShenSha: true, showTmsZhu: false }),
      () => commands.setDesktopBaziInspectorPreferences(true, 300),
      () => commands.recordDesktopProfileBirthdayMutation('2026-12-17'),
      () => commands.getDesktopAlmanacState(),
      () => commands.clearAlmanacFavorites(),
      () => commands.recordAlmanacQuery('move', 2),
      () => commands.toggleAlmanacFavorite({ activityKey: 'move', dateKey: '2026-12-17', type: 2 }),
      () => commands.listCalendarNotes({ endAt: 'b', locale: 'en', startAt: 'a' }),
      () => commands.getDailyHexagramState(),
      () => commands.saveDailyHexagramState(DAILY_STATE),
      () => commands.ensureSession('es'),
      () => commands.beginQrLogin('ja'),
      () => commands.savePngExport({ pngBase64: '', suggestedName: '' }),
      () => commands.createReportChatSession({ refId: 1, refType: 'x', title: 'y', locale: 'en' }),
      () => commands.sendReportChatMessage({ clientMsgId: 'a', content: 'b', sessionId: 1, locale: 'en' }),
      () => commands.listBaziRecords(),
      () => commands.listBaziPredictionNotes({ baziId: 1, lastId: 2 }),
      () => commands.listZiweiReports({ reportType: 'x' }),
      () => commands.listBaziReportsByType({ reportType: 'x' }),
      () => commands.listAccountPoints({ action: 1 }),
      () => commands.listNotifications({ category: 'system', cursor: 'c' }),
      () => commands.listFeedbackMessages({ id: 1 }),
      () => commands.listDreamRecords(),
      () => commands.listHaomaRecords(),
      () => commands.listTaohuaRecords(),
      () => commands.listHehunRecords(),
      () => commands.listHehuoRecords(),
      () => commands.listQimingRecords(),
      () => commands.listBiometricRecords(),
      () => commands.listKlineRecords(),
      () => commands.listLiuyaoRecords(),
      () => commands.listXiaoLiuRenRecords(),
      () => commands.listMeihuaRecords(),
      () => commands.listQimenRecords(),
    ];
    const seen = new Set<string>();
    for (const call of calls) {
      await call();
      const [name, args] = lastCall();
      seen.add(name);
      const entry = byName.get(name);
      expect(entry, name).toBeDefined();
      const declared = entry!.args.filter((a) => a.type !== 'window');
      for (const key of Object.keys(args)) expect(declared.map((a) => a.key), `${name} sends ${key}`).toContain(key);
      for (const a of declared.filter((a) => !a.optional)) expect(args, `${name} needs ${a.key}`).toHaveProperty(a.key);
    }
    const custom = table.commands.filter((c) => c.wrapper === 'custom').map((c) => c.name);
    expect([...seen].sort()).toEqual(custom.sort());
  });

  it('drops the reply of deletions and sign-out', async () => {
    installHost(() => ({ deleted: true }));
    await expect(commands.signOut()).resolves.toBeUndefined();
    await expect(commands.deleteBaziRecord({ id: '5' })).resolves.toBeUndefined();
    expect(lastCall()).toEqual(['delete_bazi_record', { id: '5' }]);
  });

  it('repeats listed reads once on a changed session, and nothing else', async () => {
    bridge.mockRejectedValueOnce('AUTH_SESSION_CHANGED: replaced').mockResolvedValueOnce({ items: [] });
    await expect(commands.listLiuyaoRecords()).resolves.toEqual({ items: [] });
    expect(bridge).toHaveBeenCalledTimes(2);

    bridge.mockReset();
    bridge.mockRejectedValue('AUTH_SESSION_CHANGED');
    await expect(commands.saveLiuyaoRecord({ input: {} })).rejects.toBe('AUTH_SESSION_CHANGED');
    expect(bridge).toHaveBeenCalledTimes(1);

    bridge.mockReset();
    bridge.mockRejectedValue('AUTH_SESSION_CHANGED');
    await expect(commands.getAccountProfile()).rejects.toBe('AUTH_SESSION_CHANGED');
    expect(bridge).toHaveBeenCalledTimes(2);
  });
});
