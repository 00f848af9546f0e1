import { act } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestRoot } from '../shared/testRoot';
import { getAccountEntitlements } from '../host/commands';
import type { ToolRecordBase } from './recordRules';
import { useToolRecords, type PreparedSave, type ToolRecordCommands, type ToolRecordsState } from './useToolRecords';

vi.mock('../host/commands', () => ({ getAccountEntitlements: vi.fn() }));
vi.mock('react-i18next', () => {
  const t = (key: string) => key;
  return { useTranslation: () => ({ t }) };
});
vi.mock('../host/invoke', async (importOriginal) => ({ ...(await importOriginal<typeof import('../host/invoke')>()), isDesktopHost: () => true }));

interface Note extends ToolRecordBase {
  text: string;
}

const entitlements = vi.mocked(getAccountEntitlements);
const note = (id: number, status = 0, text = `note ${id}`): Note => ({ id, status, text, createdAt: '2024-05-10T08:00:00.000Z' });

describe('the shared tool record pattern', () => {
  const root = useTestRoot();
  let tool: ToolRecordsState<Note, { text: string }>;
  let commands: { [K in keyof ToolRecordCommands<Note, { text: string }>]: ReturnType<typeof vi.fn> };
  const notices: string[] = [];
  const expired = vi.fn();
  const requireAuth = vi.fn();

  function Probe({ signedIn, keepSavedCreatedAt }: { signedIn: boolean; keepSavedCreatedAt?: boolean }) {
    tool = useToolRecords<Note, { text: string }>({
      commands: commands as unknown as ToolRecordCommands<Note, { text: string }>,
      texts: {
        historyFailed: 'history.failed',
        entitlementsFailed: 'price.failed',
        saved: 'saved',
        saveFailed: 'save.failed',
        generateFailed: 'generate.failed',
        started: 'started',
        reportFailed: 'report.failed',
        deleteConfirm: 'delete.confirm',
        deleted: 'deleted',
        deleteFailed: 'delete.failed',
      },
      priceField: 'defaultLowAnalysisPrice',
      defaultPrice: 100,
      notFoundCode: 'NOTE_RECORD_NOT_FOUND',
      keepSavedCreatedAt,
      searchText: (record) => record.text,
      hasSession: signedIn,
      locale: 'en',
      onNotify: (text) => notices.push(text),
      onRequireAuth: requireAuth,
      onSessionExpired: expired,
    });
    return null;
  }

  const prepared = (text: string): (() => PreparedSave<Note, { text: string }>) => () => ({ input: { text }, key: text, local: (id) => ({ ...note(id), text }) });

  beforeEach(() => {
    notices.length = 0;
    expired.mockReset();
    requireAuth.mockReset();
    let nextId = 10;
    commands = {
      list: vi.fn().mockResolvedValue({ hasMore: true, items: [note(3), note(2)], lastId: 2 }),
      save: vi.fn().mockImplementation(async (input: { text: string }) => ({ ...note(nextId++), text: input.text, createdAt: '' })),
      generate: vi.fn().mockResolvedValue({ recordId: 10, status: 1, estimatedEndTime: null }),
      report: vi.fn(),
      remove: vi.fn().mockResolvedValue(undefined),
    };
    entitlements.mockReset();
    entitlements.mockResolvedValue({ account: 100, extraAccount: 80, defaultLowAnalysisPrice: 100, creditsMultiplier: 1.5 });
  });

  async function open() {
    root.render(<Probe signedIn />);
    await root.settle(3);
  }

  it('loads the first page and merges the next one by id', async () => {
    await open();
    expect(commands.list).toHaveBeenCalledWith({ limit: 30 }, 'en');
    expect(tool.history.map((r) => r.id)).toEqual([3, 2]);
    commands.list.mockResolvedValueOnce({ hasMore: false, items: [{ ...note(2), text: 'newer copy' }, note(1)], lastId: null });
    act(() => tool.loadMore());
    await root.settle(2);
    expect(commands.list).toHaveBeenLastCalledWith({ lastId: 2, limit: 30 }, 'en');
    expect(tool.history.map((r) => [r.id, r.text])).toEqual([[3, 'note 3'], [2, 'newer copy'], [1, 'note 1']]);
    expect(tool.hasMore).toBe(false);
  });

  it('sends one save for two presses of the same input and a new one when it changes', async () => {
    await open();
    act(() => {
      tool.save(prepared('a dream'));
      tool.save(prepared('a dream'));
    });
    await root.settle(2);
    act(() => tool.save(prepared('a dream')));
    await root.settle(2);
    expect(commands.save).toHaveBeenCalledTimes(1);
    expect(notices).toEqual(['saved', 'saved']);
    expect(tool.current?.id).toBe(10);
    expect(tool.current?.createdAt).not.toBe('');
    act(() => tool.save(prepared('another dream')));
    await root.settle(2);
    expect(commands.save).toHaveBeenCalledTimes(2);
    expect(tool.history.map((r) => r.id)).toEqual([11, 10, 3, 2]);
  });

  it('dates a saved record answered without a time, unless the view keeps the answer as it is', async () => {
    const before = Date.now();
    await open();
    act(() => tool.save(prepared('a dream')));
    await root.settle(2);
    expect(Date.parse(tool.current?.createdAt ?? '')).toBeGreaterThanOrEqual(before - 1_000);
    expect(tool.history.find((r) => r.id === 10)?.createdAt).toBe(tool.current?.createdAt);

    root.render(<Probe signedIn keepSavedCreatedAt />);
    await root.settle(2);
    act(() => tool.save(prepared('another dream')));
    await root.settle(2);
    expect(tool.current?.id).toBe(11);
    expect(tool.current?.createdAt).toBe('');
  });

  it('asks for sign-in instead of saving without a session', async () => {
    root.render(<Probe signedIn={false} />);
    await root.settle(2);
    act(() => tool.save(prepared('a dream')));
    expect(requireAuth).toHaveBeenCalledTimes(1);
    expect(commands.save).not.toHaveBeenCalled();
    expect(commands.list).not.toHaveBeenCalled();
  });

  it('prices 100 × 1.5, refuses a short balance and debits the account first', async () => {
    entitlements.mockResolvedValueOnce({ account: 100, extraAccount: 20, defaultLowAnalysisPrice: 100, creditsMultiplier: 1.5 });
    await open();
    expect([tool.price, tool.balance, tool.short]).toEqual([150, 120, true]);
    act(() => tool.generate(null, prepared('a dream')));
    await root.settle(2);
    expect(tool.confirmTarget).toBe(10);
    act(() => tool.confirm());
    await root.settle(2);
    expect(commands.generate).not.toHaveBeenCalled();

    entitlements.mockResolvedValueOnce({ account: 100, extraAccount: 80, defaultLowAnalysisPrice: 100, creditsMultiplier: 1.5 });
    root.render(<Probe signedIn={false} />);
    await root.settle(1);
    await open();
    act(() => tool.generate(null, prepared('b dream')));
    await root.settle(2);
    act(() => tool.confirm());
    await root.settle(2);
    expect(commands.generate).toHaveBeenCalledWith(11, 'en');
    expect(tool.entitlements).toMatchObject({ account: 0, extraAccount: 30 });
    expect(tool.current).toMatchObject({ id: 11, status: 1 });
    expect(notices).toContain('started');
  });

  it('polls after 1.2 s, then every 4 s, 7 s after a failure, and stops on AUTH_EXPIRED', async () => {
    await open();
    commands.report.mockResolvedValueOnce(note(3, 1));
    commands.report.mockResolvedValueOnce(note(3, 1));
    commands.report.mockRejectedValueOnce('REPORT_NETWORK_ERROR');
    commands.report.mockRejectedValueOnce('AUTH_EXPIRED');
    act(() => tool.open(note(3, 1)));
    await root.settle(2);
    const calls = () => commands.report.mock.calls.length;
    expect(calls()).toBe(1); // the opening fetch
    const steps: [number, number][] = [
      [1_199, 1],
      [1, 2],
      [3_999, 2],
      [1, 3],
      [6_999, 3],
      [1, 4],
      [60_000, 4],
    ];
    for (const [ms, expected] of steps) {
      await act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
      expect(calls(), `after ${ms} ms`).toBe(expected);
    }
    expect(expired).toHaveBeenCalledTimes(1);
  });

  it('drops a report answer that arrives after the record stopped being current', async () => {
    await open();
    let answer: (value: Note) => void = () => undefined;
    commands.report.mockResolvedValueOnce(note(3, 1));
    commands.report.mockImplementationOnce(() => new Promise<Note>((resolve) => (answer = resolve)));
    act(() => tool.open(note(3, 1)));
    await root.settle(2);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1_200);
    });
    act(() => tool.backToCompose());
    await act(async () => answer(note(3, 2)));
    expect(tool.current).toBeNull();
    expect(tool.history.find((r) => r.id === 3)?.status).toBe(1);
  });

  it('shows server sentences as they came and codes as the action text', async () => {
    await open();
    commands.save.mockRejectedValueOnce('NOTE_SAVE_FAILED');
    act(() => tool.save(prepared('a dream')));
    await root.settle(2);
    expect(tool.error).toBe('save.failed');
    commands.save.mockRejectedValueOnce('服务繁忙，请稍后再试');
    act(() => tool.save(prepared('a dream')));
    await root.settle(2);
    expect(tool.error).toBe('服务繁忙，请稍后再试');
    commands.save.mockRejectedValueOnce('AUTH_SESSION_CHANGED');
    act(() => tool.save(prepared('a dream')));
    await root.settle(2);
    expect(notices).toContain('record.sessionChanged');
    commands.save.mockResolvedValueOnce(undefined);
    act(() => tool.save(prepared('a dream')));
    await root.settle(2);
    expect(tool.error).toBe('save.failed');
  });

  it('deletes the ticked records after the system confirm', async () => {
    await open();
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    act(() => tool.open(note(3)));
    act(() => tool.toggleSelected(3));
    act(() => tool.removeSelected());
    expect(commands.remove).not.toHaveBeenCalled();
    act(() => tool.removeSelected());
    await root.settle(2);
    expect(confirm).toHaveBeenLastCalledWith('delete.confirm');
    expect(commands.remove).toHaveBeenCalledWith([3], 'en');
    expect(tool.history.map((r) => r.id)).toEqual([2]);
    expect(tool.current).toBeNull();
    expect(tool.selection.size).toBe(0);
    expect(notices).toContain('deleted');
  });
});
