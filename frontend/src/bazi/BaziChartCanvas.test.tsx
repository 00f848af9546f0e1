import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import i18next, { type i18n as I18n } from 'i18next';
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initI18n } from '../i18n/setup';
import { exportElementToPng } from '../shared/imageExport';
import { clearPrintView, printView } from '../shared/print';
import { BaziChartCanvas, type BaziChartCanvasProps } from './BaziChartCanvas';
import { ELEMENT_COLORS } from './canvasModel';
import { INSPECTOR_ELEMENT_COLORS } from './inspector/inspectorModel';
import { DEFAULT_BAZI_SETTINGS, type BaziChartTab, type FortuneContext, type Inspection } from './canvasTypes';
import { demoChartRecord } from './demoRecord';
import { applyChartSettings, loadFortuneModule, type ChartRecord } from './engine';

vi.mock('../shared/print', () => ({ printView: vi.fn(), clearPrintView: vi.fn() }));
vi.mock('../shared/imageExport', () => ({ exportElementToPng: vi.fn() }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(async () => {
  i18n = initI18n(i18next.createInstance(), 'en');
  await loadFortuneModule();
});

const demo = applyChartSettings(demoChartRecord(), { forceSouthHemisphere: false, lateZiSect: false });

interface Spies {
  notify: ReturnType<typeof vi.fn<(text: string) => void>>;
  edit: ReturnType<typeof vi.fn<() => void>>;
  remove: ReturnType<typeof vi.fn<() => void>>;
  context: ReturnType<typeof vi.fn<(context: FortuneContext | null) => void>>;
  inspect: ReturnType<typeof vi.fn<(inspection: Inspection | null) => void>>;
}

type Overrides = Partial<Omit<BaziChartCanvasProps, 'inspection' | 'activeTab'>> & { tab?: BaziChartTab; inspection?: Inspection | null };

// Holds the tab and the inspection the way the App does.
function Harness({ spies, overrides }: { spies: Spies; overrides: Overrides }) {
  const [tab, setTab] = useState<BaziChartTab>(overrides.tab ?? 'basic');
  const [inspection, setInspection] = useState<Inspection | null>(overrides.inspection ?? null);
  return (
    <BaziChartCanvas
      activeTab={tab}
      onTabChange={setTab}
      settings={DEFAULT_BAZI_SETTINGS}
      inspection={inspection}
      record={demo}
      recordSource="server"
      mutationPending={false}
      onInspect={(next) => {
        spies.inspect(next);
        setInspection(next);
      }}
      onNotify={spies.notify}
      onEditRecord={spies.edit}
      onDeleteRecord={spies.remove}
      onOpenParameters={() => undefined}
      onFortuneContextChange={spies.context}
      {...overrides}
    />
  );
}

let host: HTMLDivElement;
let root: Root;
let spies: Spies;

beforeEach(() => {
  vi.mocked(printView).mockReset().mockResolvedValue(undefined);
  vi.mocked(clearPrintView).mockReset();
  vi.mocked(exportElementToPng).mockReset();
  spies = { notify: vi.fn(), edit: vi.fn(), remove: vi.fn(), context: vi.fn(), inspect: vi.fn() };
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

async function mount(overrides: Overrides = {}) {
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <Harness spies={spies} overrides={overrides} />
      </I18nextProvider>,
    );
  });
}

const $ = (selector: string) => host.querySelector<HTMLElement>(selector);
const $$ = (selector: string) => [...host.querySelectorAll<HTMLElement>(selector)];
const texts = (selector: string) => $$(selector).map((element) => element.textContent?.trim());
const buttonNamed = (name: string) => $$('button').find((button) => button.textContent?.trim() === name);
const click = async (element: HTMLElement | null | undefined) => {
  if (!element) throw new Error('nothing to click');
  await act(async () => element.click());
};
const t = (key: string, options?: Record<string, unknown>) => i18n.t(key, options);
const toasts = () => spies.notify.mock.calls.map(([text]) => text);
const glyphs = (row: string) => $$(`tr[data-row=${row}] .chart-glyph`).map((glyph) => glyph.textContent).join('');

describe('the pillar table', () => {
  it('colours glyphs through data attributes and the sheet, never an inline custom property', async () => {
    await mount();
    // WebKitGTK keeps memory for every element made with an inline custom property.
    expect($$('[style*="--"]').map((el) => el.getAttribute('style'))).toEqual([]);
    // The label column (96 px) and four pillars of 92 px, as the sheet's rule gave before.
    expect($('.chart-table')?.style.minWidth).toBe('464px');
    expect($$('tr[data-row=stem] .chart-glyph').map((glyph) => glyph.getAttribute('data-tint'))).toEqual(['木', '土', '土', '火']);
    const sheet = readFileSync(join(import.meta.dirname, 'chart.css'), 'utf8');
    for (const [element, color] of Object.entries(ELEMENT_COLORS)) {
      expect(sheet).toContain(`[data-tint="${element}"] { --element-color: ${color}; }`);
    }
    for (const [element, color] of Object.entries(INSPECTOR_ELEMENT_COLORS).filter(([e, c]) => c !== ELEMENT_COLORS[e as keyof typeof ELEMENT_COLORS])) {
      expect(sheet).toContain(`.inspector-glyph[data-tint="${element}"] { --element-color: ${color}; }`);
    }
  });

  it('shows the four natal pillars with their headings and rows', async () => {
    await mount();
    expect(texts('thead .chart-column-label')).toEqual(['Year pillar', 'Month pillar', 'Day pillar', 'Hour pillar']);
    expect(glyphs('stem')).toBe('乙己戊丙');
    expect(glyphs('branch')).toBe('亥卯戌辰');
    expect($('[data-cell="tenGod-2"]')?.textContent).toBe(t('chart.dayMaster'));
    expect($$('tbody tr').map((row) => row.dataset.row)).toEqual([
      'tenGod', 'stem', 'branch', 'hidden', 'growth', 'selfSeat', 'melodicElement', 'void', 'shensha',
    ]);
  });

  it('leaves out the shensha row and the relation notes without shensha', async () => {
    await mount({ settings: { ...DEFAULT_BAZI_SETTINGS, showShenSha: false } });
    expect($('tr[data-row=shensha]')).toBeNull();
    expect($('[data-relations]')).toBeNull();
    expect($$('[data-testid=season-strength] li')).toHaveLength(5);
  });

  it('selects a cell: the inspection, the pressed cell and a toast', async () => {
    await mount();
    await click($('[data-cell="stem-0"]'));
    const label = 'Year pillar · Stem 乙';
    expect(spies.inspect).toHaveBeenLastCalledWith(expect.objectContaining({ key: 'stem-0', kind: 'stem', label, pillarIndex: 0, value: '乙' }));
    expect($('[data-cell="stem-0"]')?.getAttribute('aria-pressed')).toBe('true');
    expect(toasts()).toEqual([t('chart.selected', { label })]);
  });

  it('hands the relation notes over as an inspection', async () => {
    await mount();
    await click($('[data-relations=branchRelations] button'));
    expect(spies.inspect).toHaveBeenLastCalledWith(
      expect.objectContaining({ kind: 'branchRelations', label: t('chart.relation.branch'), relations: expect.any(Array) }),
    );
  });

  it('does not press a cell for an inspection of another record', async () => {
    const pillar = { ...demo.pillars[0]! } as never;
    await mount({ inspection: { key: 'stem-0', kind: 'stem', label: 'x', pillar, pillarIndex: 0, recordId: 'another', value: '乙' } });
    expect($$('[aria-pressed=true].chart-cell')).toHaveLength(0);
  });

  it('clears the inspection when a tab is chosen', async () => {
    await mount();
    await click($('[data-cell="branch-1"]'));
    await click($('[data-tab=professional]'));
    expect(spies.inspect).toHaveBeenLastCalledWith(null);
  });
});

describe('tai ji and the time explorer', () => {
  it('turns selection off in tai ji mode and makes a clicked stem the pivot', async () => {
    await mount();
    await click(buttonNamed(t('canvas.taiJi')));
    expect($('[data-testid=taiji-status]')?.textContent).toContain(t('canvas.taiJiStatus', { pivot: '戊' }));
    await click($('[data-cell="tenGod-0"]'));
    await click($('[data-cell="stem-0"]'));
    expect($('[data-testid=taiji-status]')?.textContent).toContain(t('canvas.taiJiStatus', { pivot: '乙' }));
    expect($('[data-stem="乙"]')?.getAttribute('aria-pressed')).toBe('true');
    expect(spies.inspect.mock.calls.filter(([inspection]) => inspection !== null)).toEqual([]);
    expect(toasts().some((text) => text.startsWith('Selected'))).toBe(false);
    // The pivot reads growth and the day column's seat: 甲 on 戌 is 养 (戊 on 戌 is 墓), 甲 on 亥 is 长生.
    expect($('[data-cell="selfSeat-2"]')?.textContent).toBe('墓');
    await click($('[data-stem="甲"]'));
    expect([$('[data-cell="selfSeat-2"]')?.textContent, $('[data-cell="growth-0"]')?.textContent]).toEqual(['养', '长生']);
  });

  it.each([
    ['exploring while in tai ji mode', 'canvas.taiJi', 'canvas.timeExplore', 'canvas.timeExploreExclusive'],
    ['tai ji while exploring', 'canvas.timeExplore', 'canvas.taiJi', 'canvas.taiJiExclusive'],
  ])('refuses %s', async (_case, first, second, notice) => {
    await mount();
    await click(buttonNamed(t(first)));
    await click(buttonNamed(t(second)));
    expect(toasts()).toEqual([t(notice)]);
    expect(buttonNamed(t(second))?.getAttribute('aria-pressed')).toBe('false');
  });

  it('explores 21 days around the birth date and 13 hours, re-reading the chart', async () => {
    await mount();
    await click(buttonNamed(t('canvas.timeExplore')));
    expect($$('[data-offset]')).toHaveLength(21);
    expect($$('[data-slot]')).toHaveLength(13);
    // Born 08:30: the 辰 slot, and the birth day marked as the origin.
    expect($('[data-slot="4"]')?.getAttribute('aria-pressed')).toBe('true');
    expect($('[data-offset="0"]')?.textContent).toContain(t('canvas.timeExploreOrigin'));
    expect(glyphs('stem').slice(2, 3)).toBe('戊');

    await click($('[data-cell="stem-2"]'));
    await click($('[data-offset="1"]'));
    expect(glyphs('stem').slice(2, 3)).toBe('己');
    expect($('[data-testid=explore-status]')?.textContent).toContain(t('canvas.timeExploreStatus', { day: '己亥' }));
    expect(spies.inspect).toHaveBeenLastCalledWith(null);
  });
});

describe('record actions', () => {
  it.each([
    ['a server record', { recordSource: 'server' }, 'canvas.edit', true, 1],
    ['the own record', { recordSource: 'server', record: { ...demo, isDefault: true } }, 'canvas.editProfile', false, 1],
    ['a demo record', { recordSource: 'demo' }, 'canvas.edit', false, 0],
  ] as const)('for %s', async (_case, overrides, editKey, deletable, edits) => {
    await mount(overrides as Overrides);
    await click(buttonNamed(t(editKey)));
    expect(spies.edit).toHaveBeenCalledTimes(edits);
    expect(toasts()).toEqual(edits === 0 ? [t('canvas.demoEditUnavailable')] : []);
    expect(buttonNamed(t('canvas.delete')) !== undefined).toBe(deletable);
  });

  it('disables edit and delete while a record change is pending', async () => {
    await mount({ mutationPending: true });
    expect([buttonNamed(t('canvas.edit'))?.hasAttribute('disabled'), buttonNamed(t('canvas.delete'))?.hasAttribute('disabled')]).toEqual([true, true]);
  });
});

describe('print', () => {
  const surface = () => $('[data-testid=bazi-export-surface]');

  it('marks the surface while the chart view prints and unmarks it when printing ends', async () => {
    await mount();
    await click(buttonNamed(t('canvas.print')));
    expect(printView).toHaveBeenCalledWith('bazi-chart', expect.any(Object));
    expect(surface()?.getAttribute('data-exporting')).toBe('true');
    act(() => vi.mocked(printView).mock.calls[0]?.[1]?.onClear?.());
    expect(surface()?.hasAttribute('data-exporting')).toBe(false);
  });

  it('unmarks the surface and says so when the print dialog fails', async () => {
    vi.mocked(printView).mockRejectedValue(new Error('PRINT_DIALOG_FAILED'));
    await mount();
    await click(buttonNamed(t('canvas.print')));
    expect(surface()?.hasAttribute('data-exporting')).toBe(false);
    expect(toasts()).toEqual([t('canvas.printFailed')]);
  });

  it.each([
    ['Ctrl+P prints', { ctrlKey: true, key: 'p' }, false, 1],
    ['⌘P prints', { metaKey: true, key: 'P' }, false, 1],
    ['a key already handled is left alone', { ctrlKey: true, key: 'p' }, true, 0],
    ['P alone does nothing', { key: 'p' }, false, 0],
  ])('%s', async (_case, init, handledEarlier, prints) => {
    await mount();
    const earlier = (event: KeyboardEvent) => event.preventDefault();
    if (handledEarlier) window.addEventListener('keydown', earlier, true);
    const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
    await act(async () => {
      document.body.dispatchEvent(event);
    });
    window.removeEventListener('keydown', earlier, true);
    expect(printView).toHaveBeenCalledTimes(prints);
    expect(event.defaultPrevented).toBe(prints > 0 || handledEarlier);
  });

  it('ends its print view and the mark when the canvas goes away', async () => {
    await mount();
    const marked = surface();
    marked?.setAttribute('data-exporting', 'true');
    act(() => root.unmount());
    expect(clearPrintView).toHaveBeenCalledWith('bazi-chart');
    expect(marked?.hasAttribute('data-exporting')).toBe(false);
    root = createRoot(host);
  });
});

describe('PNG export', () => {
  it.each([
    ['a saved file', { bytesWritten: 9, cancelled: false, fileName: 'chart.png' }, ['Saved chart.png.']],
    ['a file without a name', { bytesWritten: 9, cancelled: false, fileName: null }, ['Saved Export.']],
    ['a cancelled dialog', { bytesWritten: 0, cancelled: true, fileName: null }, []],
  ])('reports %s', async (_case, summary, expected) => {
    vi.mocked(exportElementToPng).mockResolvedValue(summary);
    await mount();
    await click(buttonNamed(t('canvas.export')));
    expect(exportElementToPng).toHaveBeenCalledWith($('[data-testid=bazi-export-surface]'), 'Tevrando-林清远-Basic chart.png', {
      captureFullContent: true,
    });
    expect(toasts()).toEqual(expected);
  });

  it('reports a failure', async () => {
    vi.mocked(exportElementToPng).mockRejectedValue(new Error('PNG_EXPORT_RENDER_FAILED'));
    await mount();
    await click(buttonNamed(t('canvas.export')));
    expect(toasts()).toEqual([t('canvas.exportFailed')]);
  });

  it('runs one export at a time', async () => {
    let finish: (value: { bytesWritten: number; cancelled: boolean; fileName: string | null }) => void = () => undefined;
    vi.mocked(exportElementToPng).mockReturnValue(new Promise((resolve) => (finish = resolve)));
    await mount();
    const button = buttonNamed(t('canvas.export'));
    await click(button);
    await click(button);
    expect(button?.textContent).toContain(t('canvas.exporting'));
    expect(exportElementToPng).toHaveBeenCalledTimes(1);
    await act(async () => finish({ bytesWritten: 1, cancelled: true, fileName: null }));
    expect(button?.textContent).toContain(t('canvas.export'));
  });
});

describe('the professional tab', () => {
  const lastContext = () => spies.context.mock.calls.at(-1)?.[0] ?? null;

  it('adds the selected luck periods as columns and hands them over as the fortune context', async () => {
    await mount({ tab: 'professional' });
    expect($('.bazi-luck-panel')?.dataset.state).toBe('ready');
    expect(texts('thead .chart-column-label').slice(4)).toEqual(['Decade luck', 'Annual luck', 'Monthly luck', 'Daily luck']);
    expect(lastContext()?.periods.map((period) => period.level)).toEqual(['dayun', 'liunian', 'liuyue', 'liuri']);
    expect(lastContext()?.recordId).toBe(demo.id);
  });

  it('adds the hour level with hours shown', async () => {
    await mount({ tab: 'professional', settings: { ...DEFAULT_BAZI_SETTINGS, showLiuShi: true } });
    expect($$('thead .chart-column-heading')).toHaveLength(9);
    expect($$('.fortune-selector select')).toHaveLength(5);
  });

  it('starts the lower levels over when a decade is chosen and says which', async () => {
    await mount({ tab: 'professional' });
    const select = (level: string) => $(`select[data-level=${level}]`) as HTMLSelectElement;
    const change = async (level: string, value: string) => {
      await act(async () => {
        select(level).value = value;
        select(level).dispatchEvent(new Event('change', { bubbles: true }));
      });
    };
    await change('day', '3');
    await change('decade', '1');
    expect([select('year').value, select('month').value, select('day').value]).toEqual(['0', '0', '0']);
    const decadeLabel = select('decade').selectedOptions[0]?.textContent ?? '';
    expect(toasts().at(-1)).toBe(t('fortune.decadeSelected', { value: decadeLabel.split(' · ')[1] }));
    expect(spies.inspect).toHaveBeenLastCalledWith(null);
    expect(lastContext()?.periods[0]?.label).toBe(decadeLabel.split(' · ')[0]);
  });

  it('returns to today’s periods', async () => {
    await mount({ tab: 'professional' });
    const decade = () => ($('select[data-level=decade]') as HTMLSelectElement).value;
    const todays = decade();
    await act(async () => {
      const select = $('select[data-level=decade]') as HTMLSelectElement;
      select.value = todays === '0' ? '1' : '0';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(decade()).not.toBe(todays);
    await click(buttonNamed(t('fortune.today')));
    expect(decade()).toBe(todays);
    expect(toasts().at(-1)).toBe(t('fortune.todayToast'));
  });

  it('hands over no fortune context on the basic tab', async () => {
    await mount();
    expect(spies.context.mock.calls).toEqual([[null]]);
  });
});

describe('records without a chart', () => {
  it('shows dashes and no luck model for a record without birth data', async () => {
    const blank: ChartRecord = { ...demo, bazi: '', birthDate: '—', birthTime: null, pillars: demo.pillars.map((cell) => ({ ...cell, stem: '—', branch: '—', tenGod: '—' })) };
    await mount({ record: blank, tab: 'professional' });
    expect($('.bazi-luck-panel')?.dataset.state).toBe('unavailable');
    expect($('.bazi-luck-panel')?.textContent).toContain(t('fortune.calculationUnavailable'));
    expect([glyphs('stem'), $$('tr[data-row=stem] .chart-glyph-note')]).toEqual(['————', []]);
    await click(buttonNamed(t('canvas.timeExplore')));
    expect($$('[data-offset]').map((button) => button.textContent)[10]).toContain('1/1');
  });
});
