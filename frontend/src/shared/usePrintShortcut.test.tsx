import { act, useEffect } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearPrintView, printView } from './print';
import { usePrintShortcut } from './usePrintShortcut';

vi.mock('./print', () => ({ printView: vi.fn(), clearPrintView: vi.fn() }));

const printViewMock = vi.mocked(printView);
const clearPrintViewMock = vi.mocked(clearPrintView);

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

interface Props {
  view: string;
  enabled: boolean;
  onFailure: (error: unknown) => void;
}

let printAction: (() => void) | undefined;
const capture = (action: () => void) => {
  printAction = action;
};
function Report({ view, enabled, onFailure }: Props) {
  const print = usePrintShortcut(view, enabled, onFailure);
  useEffect(() => capture(print));
  return null;
}

let root: Root;
let container: HTMLDivElement;

function render(props: Props) {
  act(() => root.render(<Report {...props} />));
}

function press(init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(event);
  return event;
}

beforeEach(() => {
  printViewMock.mockReset();
  printViewMock.mockResolvedValue(undefined);
  clearPrintViewMock.mockReset();
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe('the print shortcut', () => {
  it.each([
    ['Ctrl+P', { key: 'p', ctrlKey: true }],
    ['Ctrl+Shift+P', { key: 'P', ctrlKey: true, shiftKey: true }],
    ['Cmd+P', { key: 'p', metaKey: true }],
  ])('%s prints once and no later listener sees it', (_name, init) => {
    render({ view: 'bazi-report', enabled: true, onFailure: vi.fn() });
    const chartHandler = vi.fn();
    window.addEventListener('keydown', chartHandler);
    const event = press(init);
    window.removeEventListener('keydown', chartHandler);
    expect(printViewMock.mock.calls).toEqual([['bazi-report']]);
    expect(event.defaultPrevented).toBe(true);
    expect(chartHandler).not.toHaveBeenCalled();
  });

  it.each([
    ['P alone', { key: 'p' }],
    ['Ctrl+O', { key: 'o', ctrlKey: true }],
    ['Alt+P', { key: 'p', altKey: true }],
  ])('%s passes through', (_name, init) => {
    render({ view: 'bazi-report', enabled: true, onFailure: vi.fn() });
    const event = press(init);
    expect(printViewMock).not.toHaveBeenCalled();
    expect(event.defaultPrevented).toBe(false);
  });

  it('is not taken while disabled', () => {
    render({ view: 'bazi-report', enabled: false, onFailure: vi.fn() });
    expect(press({ key: 'p', ctrlKey: true }).defaultPrevented).toBe(false);
    expect(printViewMock).not.toHaveBeenCalled();
  });
});

describe('the hook lets go of its view', () => {
  it.each([
    ['is disabled', { view: 'bazi-report', enabled: false }],
    ['switches to another view', { view: 'ziwei-report', enabled: true }],
  ])('when it %s', (_name, next) => {
    render({ view: 'bazi-report', enabled: true, onFailure: vi.fn() });
    render({ ...next, onFailure: vi.fn() });
    expect(clearPrintViewMock.mock.calls).toEqual([['bazi-report']]);
    press({ key: 'p', ctrlKey: true });
    expect(printViewMock.mock.calls).toEqual(next.enabled ? [['ziwei-report']] : []);
  });

  it('when its component goes away, unless it was never enabled', () => {
    render({ view: 'bazi-report', enabled: false, onFailure: vi.fn() });
    act(() => root.unmount());
    expect(clearPrintViewMock).not.toHaveBeenCalled();

    root = createRoot(container);
    render({ view: 'dream-report', enabled: true, onFailure: vi.fn() });
    act(() => root.unmount());
    expect(clearPrintViewMock.mock.calls).toEqual([['dream-report']]);
    root = createRoot(container);
  });
});

describe('the print action', () => {
  it('reports a failure to the latest callback', async () => {
    const first = vi.fn();
    const latest = vi.fn();
    printViewMock.mockRejectedValueOnce('PRINT_DIALOG_FAILED');
    render({ view: 'hehun-report', enabled: false, onFailure: first });
    const action = printAction;
    render({ view: 'hehun-report', enabled: false, onFailure: latest });
    expect(printAction).toBe(action);
    await act(async () => printAction?.());
    expect(printViewMock.mock.calls).toEqual([['hehun-report']]);
    expect(first).not.toHaveBeenCalled();
    expect(latest).toHaveBeenCalledWith('PRINT_DIALOG_FAILED');
  });

  it('changes only with the view name', () => {
    render({ view: 'qiming-report', enabled: true, onFailure: vi.fn() });
    const action = printAction;
    render({ view: 'qiming-report', enabled: false, onFailure: vi.fn() });
    expect(printAction).toBe(action);
    render({ view: 'haoma-report', enabled: false, onFailure: vi.fn() });
    expect(printAction).not.toBe(action);
  });
});
