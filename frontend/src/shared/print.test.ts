import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PrintOrientation } from '../host/types';

vi.mock('../host/commands', () => ({ printWebview: vi.fn() }));

type PrintModule = typeof import('./print');
type HostPrint = ReturnType<typeof vi.fn<(orientation: PrintOrientation) => Promise<void>>>;

let print: PrintModule;
let hostPrint: HostPrint;

const STYLE_ID = 'zuvo-print-page-style';
const REPORT_RULE = '@page { size: A4 portrait; margin: 12mm 14mm; }';
const CHART_RULE = '@page { size: A4 landscape; margin: 9mm; }';

function marked(): string | null {
  return document.body.getAttribute('data-print-view');
}
function pageStyles(): HTMLStyleElement[] {
  return [...document.querySelectorAll<HTMLStyleElement>(`#${STYLE_ID}`)];
}

interface Deferred {
  promise: Promise<void>;
  resolve: () => void;
  reject: (error: unknown) => void;
}
function deferred(): Deferred {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Runs the two animation frames; the host is then asked, without the clock moving on. */
function runFrames(): void {
  vi.advanceTimersToNextFrame();
  vi.advanceTimersToNextFrame();
}

/** Runs the frames and waits for the request to have its answer. */
async function settle(request: Promise<unknown>): Promise<void> {
  runFrames();
  await request;
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
  vi.resetModules();
  print = await import('./print');
  const commands = await import('../host/commands');
  hostPrint = commands.printWebview as unknown as HostPrint;
  hostPrint.mockReset();
  hostPrint.mockResolvedValue(undefined);
  document.body.removeAttribute('data-print-view');
  for (const style of pageStyles()) style.remove();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('printView marks the view and asks the host', () => {
  it.each([
    ['bazi-chart', 'landscape', CHART_RULE],
    ['ziwei-chart', 'landscape', CHART_RULE],
    ['ziwei-report', 'portrait', REPORT_RULE],
    ['liuyao-report', 'portrait', REPORT_RULE],
    ['report-bazi', 'landscape', CHART_RULE],
  ])('%s prints %s with its page rule', async (view, orientation, rule) => {
    let seenAtHost: { mark: string | null; styles: number } | undefined;
    hostPrint.mockImplementation(async () => {
      seenAtHost = { mark: marked(), styles: pageStyles().length };
    });
    const done = print.printView(view);
    expect(marked()).toBe(view);
    expect(hostPrint).not.toHaveBeenCalled();
    await settle(done);
    expect(hostPrint.mock.calls).toEqual([[orientation]]);
    expect(seenAtHost).toEqual({ mark: view, styles: 1 });
    const [style] = pageStyles();
    expect(style?.media).toBe('print');
    expect(style?.textContent).toBe(rule);
    expect(style?.parentElement).toBe(document.head);
  });

  it('waits two animation frames before asking the host', async () => {
    void print.printView('bazi-chart');
    await vi.advanceTimersToNextFrame();
    expect(hostPrint).not.toHaveBeenCalled();
    await vi.advanceTimersToNextFrame();
    expect(hostPrint).toHaveBeenCalledOnce();
  });

  it('reuses an existing page style element', async () => {
    const existing = document.createElement('style');
    existing.id = STYLE_ID;
    existing.textContent = 'stale';
    document.head.appendChild(existing);
    const done = print.printView('ziwei-report');
    await settle(done);
    expect(pageStyles()).toEqual([existing]);
    expect(existing.textContent).toBe(REPORT_RULE);
  });
});

describe('a print request ends on the first event after arming', () => {
  const events: [string, () => Event][] = [
    ['afterprint', () => new Event('afterprint')],
    ['pointerdown', () => new MouseEvent('pointerdown', { bubbles: true })],
    ['keydown', () => new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })],
  ];

  it.each(events)('%s within 750 ms leaves the marks, after 750 ms removes them', async (_name, make) => {
    const onClear = vi.fn();
    const done = print.printView('bazi-report', { onClear });
    window.dispatchEvent(make());
    await settle(done);
    window.dispatchEvent(make());
    await vi.advanceTimersByTimeAsync(749);
    window.dispatchEvent(make());
    expect(marked()).toBe('bazi-report');
    expect(onClear).not.toHaveBeenCalled();

    await vi.advanceTimersByTimeAsync(1);
    expect(marked()).toBe('bazi-report');
    window.dispatchEvent(make());
    expect(marked()).toBeNull();
    expect(pageStyles()).toHaveLength(0);
    expect(onClear).toHaveBeenCalledOnce();

    window.dispatchEvent(make());
    expect(onClear).toHaveBeenCalledOnce();
  });

  it('lets go of the marks 30 minutes after the host answered', async () => {
    const onClear = vi.fn();
    const done = print.printView('bazi-chart', { onClear });
    await settle(done);
    await vi.advanceTimersByTimeAsync(1_800_000 - 1);
    expect(marked()).toBe('bazi-chart');
    await vi.advanceTimersByTimeAsync(1);
    expect(marked()).toBeNull();
    expect(pageStyles()).toHaveLength(0);
    expect(onClear).toHaveBeenCalledOnce();
  });
});

describe('overlapping and failing requests', () => {
  it('a new request clears the previous one first', async () => {
    const order: string[] = [];
    const onClear = vi.fn(() => order.push(`cleared while marked ${marked()}`));
    const first = print.printView('ziwei-chart', { onClear });
    await settle(first);

    const second = print.printView('bazi-report');
    order.push(`now marked ${marked()}`);
    await settle(second);
    expect(order).toEqual(['cleared while marked null', 'now marked bazi-report']);
    expect(pageStyles().map((s) => s.textContent)).toEqual([REPORT_RULE]);

    // The old request's timers and listeners no longer act.
    await vi.advanceTimersByTimeAsync(1_800_000 - 100);
    expect(marked()).toBe('bazi-report');
    expect(onClear).toHaveBeenCalledOnce();
  });

  it('a superseded request that fails later clears nothing and still rejects', async () => {
    const firstHost = deferred();
    hostPrint.mockReturnValueOnce(firstHost.promise);
    const onFirstClear = vi.fn();
    const first = print.printView('ziwei-chart', { onClear: onFirstClear });
    const firstOutcome = first.catch((error: unknown) => error);
    runFrames();
    await vi.advanceTimersByTimeAsync(0);
    expect(hostPrint).toHaveBeenCalledOnce();

    const onSecondClear = vi.fn();
    const second = print.printView('bazi-report', { onClear: onSecondClear });
    await settle(second);
    firstHost.reject(new Error('PRINT_DIALOG_FAILED'));

    expect(await firstOutcome).toEqual(new Error('PRINT_DIALOG_FAILED'));
    expect(onFirstClear).toHaveBeenCalledOnce();
    expect(onSecondClear).not.toHaveBeenCalled();
    expect(marked()).toBe('bazi-report');
    expect(pageStyles()).toHaveLength(1);
  });

  it('a failed host call clears the marks before the caller hears of it', async () => {
    hostPrint.mockRejectedValueOnce('PRINT_DIALOG_FAILED');
    const seenByCaller: unknown[] = [];
    const onClear = vi.fn(() => seenByCaller.push('onClear'));
    const done = print.printView('kline-report', { onClear }).catch((error: unknown) => {
      seenByCaller.push({ error, mark: marked(), styles: pageStyles().length });
    });
    await settle(done);
    expect(seenByCaller).toEqual(['onClear', { error: 'PRINT_DIALOG_FAILED', mark: null, styles: 0 }]);

    // Nothing of the failed request is left to act later.
    await vi.advanceTimersByTimeAsync(1_800_000);
    window.dispatchEvent(new Event('afterprint'));
    expect(onClear).toHaveBeenCalledOnce();
  });
});

describe('clearPrintView', () => {
  it('leaves another marked view alone', async () => {
    const onClear = vi.fn();
    const done = print.printView('bazi-report', { onClear });
    await settle(done);
    print.clearPrintView('bazi-chart');
    expect(marked()).toBe('bazi-report');
    expect(pageStyles()).toHaveLength(1);
    expect(onClear).not.toHaveBeenCalled();
  });

  it('ends the marked view at once, armed or not', async () => {
    const onClear = vi.fn();
    const done = print.printView('bazi-chart', { onClear });
    print.clearPrintView('bazi-chart');
    expect(marked()).toBeNull();
    expect(pageStyles()).toHaveLength(0);
    expect(onClear).toHaveBeenCalledOnce();
    await settle(done);
    await vi.advanceTimersByTimeAsync(1_800_000);
    expect(onClear).toHaveBeenCalledOnce();
  });

  it('removes marks that no live request owns', () => {
    document.body.setAttribute('data-print-view', 'ziwei-chart');
    const style = document.createElement('style');
    style.id = STYLE_ID;
    document.head.appendChild(style);
    print.clearPrintView('ziwei-chart');
    expect(marked()).toBeNull();
    expect(pageStyles()).toHaveLength(0);
  });
});
