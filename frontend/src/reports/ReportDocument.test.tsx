// The structured report page in jsdom: both layouts, the labels, scores,
// bars, charts and the depth cut, and random or deep content that must never
// throw.
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initI18n } from '../i18n/setup';
import { ReportDocument } from './ReportDocument';
import { compactJsonText, reportScore } from './reportDocumentModel';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

function draw(content: unknown, reportType = 'bazi_analysis') {
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <ReportDocument content={content} reportType={reportType} />
      </I18nextProvider>,
    ),
  );
  return container;
}
const all = (selector: string) => [...container.querySelectorAll(selector)].map((node) => node.textContent ?? '');
const one = (selector: string) => container.querySelector(selector)?.textContent ?? null;

describe('reportScore', () => {
  it.each<[unknown, number | null]>([
    [87.5, 88],
    [-4, 0],
    [130, 100],
    [' 61 ', 61],
    ['', 0],
    [true, 1],
    [false, 0],
    [null, 0],
    ['high', null],
    [{}, null],
    [Number.NaN, null],
    ['1e400', null],
  ])('%s scores %s', (value, score) => {
    expect(reportScore(value)).toBe(score);
  });
});

describe('content that is not a report object', () => {
  it.each<[string, unknown]>([
    ['null', null],
    ['the empty text', ''],
    ['a text of spaces', '   '],
  ])('%s shows that there is nothing yet', (_name, content) => {
    draw(content);
    expect(one('.ziwei-report-empty')).toBe(i18n.t('ziweiDesktop.reportNoContent'));
    expect(container.querySelector('.ziwei-report-document')).toBeNull();
  });

  it('draws JSON text like the object, prose as one rich-text leaf and 42 as a number', () => {
    draw('{"overview": "All is well"}', 'tool_dream');
    expect(container.querySelector('.ziwei-report-document')?.getAttribute('data-report-type')).toBe('tool_dream');
    expect(one('.ziwei-report-leaf h4')).toBe('Overview');
    expect(one('.ziwei-report-leaf .safe-rich-text')).toBe('All is well');
    draw('## Reading\n\nThe **time** favours a change.');
    expect(container.querySelectorAll('.ziwei-report-leaf .safe-rich-text')).toHaveLength(1);
    expect(one('.ziwei-report-leaf strong')).toBe('time');
    draw('42');
    expect(one('.ziwei-report-leaf p')).toBe('42');
  });
});

describe('the ziwei layout', () => {
  it('draws the hero and score card, then geju, advice and the rest in that order', () => {
    draw(
      {
        extra: 'More',
        advice: ['Rest', 7, { tip: 'Walk' }],
        geju: [{ name: 'Ming Zhu', level: 'ji', desc: 'Strong' }, { name: 'Plain', level: 0 }],
        basic: { summary: 'A calm chart', wuxingJu: 'Water 2', mingGong: '' },
        scores: { overall: 87.5, career: -4, wealth: 130, love: '61', health: null },
      },
      'ziwei_analysis',
    );
    const document = container.querySelector('.ziwei-report-document')!;
    expect([...document.children].map((node) => node.className)).toEqual([
      'ziwei-report-hero',
      'ziwei-report-score-card',
      'ziwei-report-section ziwei-report-patterns',
      'ziwei-report-section ziwei-report-list advice',
      'ziwei-report-leaf',
      'ziwei-report-disclaimer',
    ]);
    expect(one('.ziwei-report-mark')).toBe('命');
    expect(all('.ziwei-report-hero dd')).toEqual(['Water 2']);
    expect(one('.ziwei-report-overall b')).toBe('88');
    const bars = [...container.querySelectorAll('.ziwei-report-score-row')].map((row) => [row.getAttribute('data-dimension'), row.querySelector('[role=progressbar]')?.getAttribute('aria-valuenow')]);
    expect(bars).toEqual([
      ['career', '0'],
      ['wealth', '100'],
      ['love', '61'],
      ['health', '0'],
    ]);
    expect(container.querySelectorAll('.ziwei-report-pattern')).toHaveLength(2);
    expect(container.querySelector('.ziwei-report-level')?.getAttribute('data-level')).toBe('ji');
    expect(container.querySelectorAll('.ziwei-report-level')).toHaveLength(1);
    expect(all('.ziwei-report-list > ol > li')).toEqual(['Rest', '7', 'tipWalk']);
    expect(one('.ziwei-report-disclaimer p')).toBe(i18n.t('ziweiDesktop.disclaimerDefault'));
  });

  it('draws no score card when no score exists', () => {
    draw({ scores: { mood: 50 }, overview: 'x' }, 'ziwei_liunian_analysis');
    expect(container.querySelector('.ziwei-report-score-card')).toBeNull();
  });
});

describe('the bazi layout', () => {
  it('heads blocks by their translated type, key or the default title', () => {
    draw({
      a: { type: 'elementScores', title: 'element_scores', other: 'x' },
      fiveElements: { other: 'y' },
      性格: { note: 'z' },
      plainKey: { note: 'w' },
      meta: { skip: true },
    });
    expect(all('.ziwei-report-document > section > h3')).toEqual(['Element Scores', 'Element Scores', '性格', 'Analysis Report']);
    expect(one('.ziwei-report-disclaimer p')).toBe(i18n.t('ziweiDesktop.disclaimerDefault'));
  });

  it('orders metric bars by score and leaves out what has none', () => {
    draw({ prefs: { type: 'branchesPreference', zi: { value: 80, status: 'good' }, chou: 65, yin: { preference: '70' }, mao: 'lots' } });
    expect(all('.bazi-report-metric strong')).toEqual(['子', '寅', '丑']);
    expect(all('.bazi-report-metric-score')).toEqual(['80/100 ', '70/100 ', '65/100 ']);
    expect(one('.bazi-report-metric em')).toBe('good');
  });

  it('draws element bars with their colours and the day-master strength', () => {
    draw({ elements: { type: 'fiveElements', dayMasterStrength: '72.5', fiveElements: { wood: 30, fire: { value: 55, explanation: 'Warm' } } } });
    expect(one('.bazi-report-strength strong')).toBe('73/100');
    expect(all('.bazi-report-metric strong')).toEqual(['Fire', 'Wood']);
    const bar = container.querySelector<HTMLElement>('.bazi-report-metric .bazi-report-bar')!;
    expect(bar.style.getPropertyValue('--report-color')).toBe('#d65742');
  });

  it('shows at most 18 chart rows and no chart without labels', () => {
    const labels = Array.from({ length: 25 }, (_, index) => `L${index}`);
    draw({ trend: { chart: { labels, data: labels.map((_, index) => index), colors: ['javascript:alert(1)'] } } });
    expect(container.querySelectorAll('.bazi-report-chart-row')).toHaveLength(18);
    expect(container.querySelector<HTMLElement>('.bazi-report-chart-row .bazi-report-bar')!.style.getPropertyValue('--report-color')).toBe('#b84936');
    draw({ trend: { chart: { data: [1, 2, 3] }, note: 'n' } });
    expect(container.querySelector('.bazi-report-chart')).toBeNull();
  });

  it('draws the period overview, the timeline and the remaining fields', () => {
    draw({
      luck: {
        type: 'dayunAnalysis',
        currentDayun: { period: '2024–2033', stemBranch: '壬午', favorability: 66.4, coreEffect: 'Growth' },
        nextDayun: { briefSummary: 'Calm' },
        keyYears: [{ year: 2026, description: 'Move', stemBranch: '丙午', significance: 'high' }, 'skip'],
        advice: 'Steady',
      },
    });
    expect(all('.bazi-report-period > strong')).toEqual(['2024–2033', 'Next Luck Pillar']);
    expect(container.querySelector('.bazi-report-period')?.classList.contains('current')).toBe(true);
    expect(one('.bazi-report-favorability')).toBe('66');
    expect(all('.bazi-report-timeline-item > strong')).toEqual(['2026', 'high']);
    expect(one('.bazi-report-section > .ziwei-report-leaf .safe-rich-text')).toBe('Steady');
  });

  it('reads the disclaimer as written, even when empty', () => {
    draw({ a: 'x', disclaimer: '' });
    expect(one('.ziwei-report-disclaimer p')).toBe('');
    draw({ a: 'x', disclaimer: { description: 'Own words' } });
    expect(one('.ziwei-report-disclaimer p')).toBe('Own words');
  });
});

describe('the depth cut', () => {
  const nest = (levels: number): unknown => (levels === 0 ? 'leaf' : { [`k${levels}`]: nest(levels - 1) });

  it('draws a node at depth 6 as JSON text and depth 5 still as a section', () => {
    // Ziwei: the section is depth 0, so the sixth level below it is cut.
    draw({ overview: nest(6) }, 'ziwei_analysis');
    expect(all('.ziwei-report-copy')).toEqual(['"leaf"']);
    draw({ overview: nest(7) }, 'ziwei_analysis');
    expect(all('.ziwei-report-copy')).toEqual(['{"k1":"leaf"}']);
    expect(container.querySelectorAll('.ziwei-report-section.depth-3').length).toBeGreaterThan(0);
  });

  it('cuts the JSON text at 4,000 UTF-16 units without splitting a pair', () => {
    const text = compactJsonText(['x' + '😀'.repeat(3000)]);
    expect(text.length).toBeLessThanOrEqual(4000);
    expect(text.length).toBe(3999);
    expect(compactJsonText({ a: 1 })).toBe('{"a":1}');
  });
});

describe('random and deep content', () => {
  let seed = 0x2f6e2b1;
  const random = () => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x7fffffff;
  };
  const KEYS = ['basic', 'userInfo', 'scores', 'geju', 'advice', 'chart', 'labels', 'data', 'datasets', 'type', 'title', 'fiveElements', 'keyYears', 'currentDayun', 'possibleFormats', 'name', 'level', '性格', 'disclaimer', 'value'];
  const TYPES = ['markdown', 'basic', 'fiveElements', 'godsAnalysis', 'geJu', 'stemsPreference', 'other'];
  const value = (depth: number): unknown => {
    const pick = Math.floor(random() * (depth > 8 ? 6 : 9));
    switch (pick) {
      case 0:
        return null;
      case 1:
        return random() * 300 - 100;
      case 2:
        return ['', 'text', ' 61 ', '[object Object]', TYPES[Math.floor(random() * TYPES.length)]][Math.floor(random() * 5)];
      case 3:
        return random() > 0.5;
      case 4:
        return Number.NaN;
      case 5:
        return undefined;
      case 6:
        return Array.from({ length: Math.floor(random() * 4) }, () => value(depth + 1));
      default:
        return Object.fromEntries(Array.from({ length: Math.floor(random() * 5) }, () => [KEYS[Math.floor(random() * KEYS.length)]!, value(depth + 1)]));
    }
  };

  it('never throws on random reports of either layout', () => {
    for (let round = 0; round < 150; round += 1) {
      const content = value(0);
      expect(() => draw(content, round % 2 ? 'ziwei_analysis' : 'bazi_analysis')).not.toThrow();
      expect(() => draw(JSON.stringify(content) ?? '', 'liunian_analysis')).not.toThrow();
    }
  });

  it('never throws on very deep nesting, as an object or as its text', () => {
    let deep: unknown = 'bottom';
    for (let level = 0; level < 20_000; level += 1) deep = level % 2 ? [deep] : { advice: deep };
    expect(() => draw({ chart: deep, advice: deep }, 'ziwei_analysis')).not.toThrow();
    expect(container.querySelector('.ziwei-report-copy')?.textContent?.length).toBeLessThanOrEqual(4000);
    const text = '['.repeat(100_000) + ']'.repeat(100_000);
    expect(() => draw(text)).not.toThrow();
  });
});
