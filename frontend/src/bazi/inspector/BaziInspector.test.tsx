import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadBaziTranslations } from './baziTranslations';
import { initI18n } from '../../i18n/setup';
import { DEFAULT_BAZI_SETTINGS, type CellInspection, type Inspection } from '../canvasTypes';
import { demoChartRecord } from '../demoRecord';
import { applyChartSettings, decoratePillar, type ChartRecord } from '../engine';
import { BaziInspector, RESIZING_BODY_CLASS, type BaziInspectorProps } from './BaziInspector';
import en from './dictionary/en';
import ko from './dictionary/ko';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(async () => {
  i18n = initI18n(i18next.createInstance(), 'en');
  await loadBaziTranslations(i18n, 'en');
});

// 乙亥 己卯 戊戌 丙辰: the day master is 戊.
const demo = applyChartSettings(demoChartRecord(), { forceSouthHemisphere: false, lateZiSect: false });

function cell(kind: CellInspection['kind'], pillarIndex: number, value: string, record: ChartRecord = demo): CellInspection {
  const source = record.pillars[pillarIndex] ?? record.pillars[0]!;
  const pillar = decoratePillar('戊', source, '', { bazi: record.bazi, pillarIndex: Math.min(pillarIndex + 1, 5) });
  return { key: `${kind}-${pillarIndex}`, kind, label: `label ${kind}`, pillar, pillarIndex, recordId: record.id, value };
}

let root: Root;
let host: HTMLDivElement;
let props: BaziInspectorProps;

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  props = {
    settings: DEFAULT_BAZI_SETTINGS,
    collapsed: false,
    width: 326,
    fortuneContext: null,
    inspection: null,
    hasSession: false,
    parameterRequest: 0,
    record: demo,
    recordSource: 'server',
    onSettingsChange: vi.fn(),
    onCollapsedChange: vi.fn(),
    onWidthPreview: vi.fn(),
    onWidthCommit: vi.fn(),
    onEditRecord: vi.fn(),
    onNotify: vi.fn(),
    onRequireAuth: vi.fn(),
    onSessionExpired: vi.fn(),
  };
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

const show = (change: Partial<BaziInspectorProps> = {}) => {
  props = { ...props, ...change };
  return act(async () =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <BaziInspector {...props} />
      </I18nextProvider>,
    ),
  );
};
const $ = (selector: string) => host.querySelector(selector);
const text = (selector: string) => $(selector)?.textContent ?? '';
const tab = () => $('.bazi-inspector')?.getAttribute('data-tab');
const click = (selector: string) => act(async () => ($(selector) as HTMLElement).click());
const cardTitles = () => [...host.querySelectorAll('.inspector-card h3')].map((h) => h.textContent);

describe('tabs', () => {
  it('starts on the analysis, follows a newly selected cell and each parameters request', async () => {
    await show({ parameterRequest: 3 });
    expect(tab()).toBe('analysis');
    expect([...host.querySelectorAll('[role=tab]')].map((b) => b.textContent)).toEqual(['Analysis', 'Reports', 'Parameters', 'Notes']);

    await click('[role=tab][data-tab=parameters]');
    expect(tab()).toBe('parameters');
    await show({ inspection: cell('hidden', 1, '己卯') });
    expect(tab()).toBe('analysis');
    expect(cardTitles()[0]).toBe('Hidden stems');

    await show({ parameterRequest: 4 });
    expect(tab()).toBe('parameters');
    // The same inspection again is no new selection.
    await show({});
    expect(tab()).toBe('parameters');
  });

  it('opens on the reports tab when asked, and reads local or cloud in its header', async () => {
    await show({ initialTab: 'reports' });
    expect(tab()).toBe('reports');
    expect(text('.inspector-source')).toBe('Cloud');
    await click('[role=tab][data-tab=analysis]');
    expect(text('.inspector-source')).toBe('Computed locally');
  });

  it('folds away to its handle', async () => {
    await show();
    await click('.bazi-inspector-collapse');
    expect(props.onCollapsedChange).toHaveBeenCalledWith(true);
    await show({ collapsed: true });
    expect($('[role=tablist]')).toBeNull();
    expect($('[role=separator]')).toBeNull();
    expect($('.bazi-inspector-collapse')?.getAttribute('aria-label')).toBe('Expand the inspector');
  });
});

describe('the dictionary', () => {
  it('follows a language change whichever tab is shown', async () => {
    await show({ initialTab: 'parameters' });
    expect(i18n.hasResourceBundle('ko', 'bazi')).toBe(false);
    try {
      await act(async () => {
        await i18n.changeLanguage('ko');
      });
      await vi.waitFor(() => expect(i18n.hasResourceBundle('ko', 'bazi')).toBe(true), { timeout: 20_000 });
      await click('[role=tab][data-tab=analysis]');
      expect(text('.meaning-card')).toContain(ko.gan_xiang.wu_xiang.split('\n\n')[1]!);
    } finally {
      await act(async () => {
        await i18n.changeLanguage('en');
      });
    }
  });
});

describe('resizing', () => {
  const pointer = (type: string, target: EventTarget, clientX: number) =>
    act(async () => {
      target.dispatchEvent(new MouseEvent(type, { bubbles: true, button: 0, clientX }));
    });

  it.each([
    ['far left', -2000, 520],
    ['far right', 3000, 260],
    ['a little left', 850, 376],
  ])('a drag %s shows, then stores, %s', async (_, x, width) => {
    await show();
    const handle = $('[role=separator]')!;
    await pointer('pointerdown', handle, 900);
    expect(document.body.classList.contains(RESIZING_BODY_CLASS)).toBe(true);
    await pointer('pointermove', window, x);
    expect(props.onWidthPreview).toHaveBeenLastCalledWith(width);
    expect(props.onWidthCommit).not.toHaveBeenCalled();
    await pointer('pointerup', window, x);
    expect(props.onWidthCommit).toHaveBeenCalledExactlyOnceWith(width);
    expect(document.body.classList.contains(RESIZING_BODY_CLASS)).toBe(false);
    // Once ended, moving the pointer changes nothing.
    await pointer('pointermove', window, 0);
    expect(props.onWidthPreview).toHaveBeenCalledTimes(1);
  });

  it('returns to the default width on a double click', async () => {
    await show({ width: 480 });
    await act(async () => $('[role=separator]')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    expect(props.onWidthCommit).toHaveBeenCalledWith(326);
  });
});

describe('the analysis', () => {
  const dayStemMeaning = en.gan_xiang.wu_xiang.split('\n\n')[1]!;

  it('without a selection reads the day pillar and its stem', async () => {
    await show();
    expect(text('.inspector-hero h2')).toBe('Day pillar of 林清远');
    expect(text('.inspector-hint')).toContain('Select a cell of the chart');
    expect(cardTitles()[0]).toBe('Stem meaning');
    expect(text('.meaning-card')).toContain(dayStemMeaning);
    expect(text('.inspector-facts')).toContain('Day Master');
  });

  it('reads the day master’s ten-god cell as the day stem', async () => {
    await show({ inspection: cell('tenGod', 2, '日主') });
    expect(cardTitles()[0]).toBe('Day Master');
    expect(text('.meaning-card')).toContain(dayStemMeaning);
  });

  it('adds the palace reading for natal columns only', async () => {
    await show({ inspection: cell('tenGod', 0, '正官') });
    expect(cardTitles().slice(0, 2)).toEqual(['Ten god: 正官', 'In the Year pillar']);
    expect(host.textContent).toContain(en.shishen_gongwei.zheng_guan.year);
    expect($('.pillar-context-card')).not.toBeNull();

    await show({ inspection: cell('tenGod', 4, '正官') });
    expect(cardTitles()).toEqual(['Ten god: 正官']);
    expect($('.pillar-context-card')).toBeNull();
  });

  it('lists what the pillar stands for, group by group', async () => {
    await show({ inspection: cell('stem', 1, '己') });
    const groups = [...host.querySelectorAll('.pillar-context-group')];
    expect(groups.map((g) => g.getAttribute('data-member'))).toEqual(['people', 'time', 'space', 'body', 'objects']);
    expect([...groups[0]!.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['Parents', 'siblings', 'superiors']);
    expect(text('.pillar-context-card')).toContain(en.siZhu.monthBodyExplain);
  });

  it('shows a relation selection as its notes alone', async () => {
    const relations: Inspection = { key: 'branchRelations', kind: 'branchRelations', label: 'Branch relations', recordId: demo.id, relations: ['卯戌合'] };
    await show({ inspection: relations });
    expect(cardTitles()).toEqual(['Relations']);
    expect(text('.inspector-chips')).toBe('卯戌 · Combination');
    expect($('.inspector-facts')).toBeNull();
    expect($('.pillar-context-card')).toBeNull();
  });

  it('holds back an entry not written in the interface language', async () => {
    i18n.addResource('en', 'bazi', 'zhi_xiang.hai_xiang', '亥水');
    try {
      await show({ inspection: cell('branch', 0, '亥') });
      expect(text('.meaning-card')).toContain('This entry is not yet translated into your language.');
      expect(text('.meaning-card')).not.toContain('亥水');
    } finally {
      i18n.addResource('en', 'bazi', 'zhi_xiang.hai_xiang', en.zhi_xiang.hai_xiang);
    }
  });
});

describe('the parameters', () => {
  it('lists the calculation and sends each switch inverted', async () => {
    await show({ initialTab: 'parameters' });
    expect(text('[data-parameter=solar] dd')).toBe('1995-03-08 08:30');
    expect(text('[data-parameter=timeStandard] dd')).toBe('Standard time');
    expect($('[data-parameter=coordinates]')).toBeNull();
    expect([...host.querySelectorAll('[role=switch]')].map((s) => s.getAttribute('data-setting'))).toEqual([
      'isMangPai', 'showTmsZhu', 'showShenSha', 'showLiuShi', 'lateZiSect', 'reverseZhuOrder', 'forceSouthHemisphere',
    ]);
    await click('[data-setting=showShenSha]');
    expect(props.onSettingsChange).toHaveBeenCalledWith({ showShenSha: false });
    await click('.inspector-edit');
    expect(props.onEditRecord).toHaveBeenCalledOnce();
  });

  it('gives solar-time coordinates and disables the late-Zi switch for an unknown hour', async () => {
    await show({ initialTab: 'parameters', record: { ...demo, isSolarTime: true, isUnknownTime: true, birthLatitude: null } });
    expect(text('[data-parameter=coordinates] dd')).toBe('121.4700, 0.0000');
    expect(text('[data-parameter=unknownHour] dd')).toBe('Yes');
    expect(($('[data-setting=lateZiSect]') as HTMLButtonElement).disabled).toBe(true);
  });
});
