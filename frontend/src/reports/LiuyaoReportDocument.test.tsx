import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initI18n } from '../i18n/setup';
import { LiuyaoReportDocument, reportLabel, reportValue } from './LiuyaoReportDocument';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  root = createRoot(container);
});
afterEach(() => act(() => root.unmount()));

const render = (content: unknown, type?: string) =>
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <LiuyaoReportDocument content={content} reportType={type} />
      </I18nextProvider>,
    ),
  );

describe('the report document', () => {
  it('labels members and reads text content', () => {
    expect(reportLabel('yongShen_analysis')).toBe('yong Shen analysis');
    expect(reportValue('  {"a":1} ')).toEqual({ a: 1 });
    expect(reportValue('plain prose')).toBe('plain prose');
    expect(reportValue('   ')).toBeNull();
  });

  it('shows only the no-content line for empty content', async () => {
    for (const empty of [null, undefined, '', '  ']) {
      await render(empty);
      expect(container.querySelector('.report-empty')?.textContent).toBe(i18n.t('workshop.cloud.reportNoContent'));
      expect(container.querySelector('.report-document-head')).toBeNull();
    }
  });

  it('draws facts, prose, and caps lists and objects', async () => {
    await render('{"a":1}', 'meihua');
    expect(container.querySelector('.report-fact')?.textContent).toBe('a 1');
    expect(container.querySelector('.report-document')?.getAttribute('data-report-type')).toBe('meihua');
    await render('plain prose');
    expect(container.querySelector('.report-text h4')).toBeNull();
    expect(container.querySelector('.safe-rich-text')?.textContent).toBe('plain prose');
    await render({ list: Array.from({ length: 100 }, (_, i) => i) });
    expect(container.querySelectorAll('.report-fact')).toHaveLength(80);
    await render(Object.fromEntries(Array.from({ length: 150 }, (_, i) => [`m${i}`, i])));
    expect(container.querySelectorAll('.report-fact')).toHaveLength(100);
    expect(container.querySelector('.report-document-foot')?.textContent).toContain(i18n.t('ziweiDesktop.disclaimer'));
  });

  it('writes deep values as cut JSON', async () => {
    await render({ a: { b: { c: { d: { e: { f: 'x'.repeat(5000) } } } } } });
    const text = container.querySelector('.safe-rich-text')?.textContent ?? '';
    expect(text.startsWith('{"f":"xxx')).toBe(true);
    expect(text.length).toBe(4000);
  });
});
