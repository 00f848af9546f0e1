import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { KlineReportDocument } from '../shared/KlineReportDocument';
import { klineInputKey, mergeKlineUpdate, type KlineRecord } from './KlineView';
import { taohuaInputKey } from './TaohuaView';
import type { TenDecadeInput } from './tenDecade';

const language = vi.hoisted(() => ({ code: 'en' }));
vi.mock('react-i18next', () => ({ useTranslation: () => ({ t: (key: string) => key }) }));
vi.mock('../i18n/useCurrentLanguage', () => ({ useCurrentLanguage: () => language.code }));

const draw = (content: unknown) => renderToStaticMarkup(createElement(KlineReportDocument, { content }));

describe('KlineReportDocument', () => {
  it.each([
    ['a number', 42],
    ['an empty object', {}],
    ['an empty text', '  '],
  ])('shows the load-failed line for %s', (_name, content) => {
    const markup = draw(content);
    expect(markup).toContain('data-report-type="kline"');
    expect(markup).toContain('lingji.kline.reportLoadFailed');
  });

  it('shows a text that is not JSON through the safe renderer', () => {
    const markup = draw('## 总评\n\n<script>x</script> 稳步上扬');
    expect(markup).not.toContain('lingji.kline.reportLoadFailed');
    expect(markup).not.toContain('<script>');
    expect(markup).toContain('稳步上扬');
  });

  it.each([
    ['en', '#24955d'],
    ['zh-Hans', '#c44738'],
  ])('colours a rising index by language (%s)', (code, colour) => {
    language.code = code;
    const markup = draw({ lifeIndex: 72, dayunList: [{ startYear: 1990, endYear: 1999, ganZhi: '甲子', kline: { open: 40, close: 40 } }, { startYear: 2000, endYear: 2009, ganZhi: '乙丑', kline: { open: 40, close: 60 } }] });
    expect(markup).toContain(`color:${colour}`);
    expect(markup).toContain('72.0 ↗ 50.0%');
    expect(markup).toContain('width="720"');
  });
});

describe('report updates and reuse keys', () => {
  const record: KlineRecord = { id: 5, status: 1, createdAt: '', personBazi: [], personName: 'x', answerContent: 'old', estimatedEndTime: 'soon' };

  it('keeps the record’s content and time when the update has none, and takes the status', () => {
    expect(mergeKlineUpdate(record, { answerContent: null, estimatedEndTime: null, recordId: 5, status: 2 })).toMatchObject({
      answerContent: 'old',
      estimatedEndTime: 'soon',
      status: 2,
      personName: 'x',
    });
    expect(mergeKlineUpdate(record, { answerContent: 'new', estimatedEndTime: 'later', recordId: 5, status: -1 })).toMatchObject({
      answerContent: 'new',
      estimatedEndTime: 'later',
      status: -1,
    });
  });

  it('keys the reuse on the chart, the archive id and the question or decades', () => {
    const input: TenDecadeInput = {
      personInfo: { bazi: '甲子乙丑丙寅丁卯', birthTime: 't', gender: 'male', isSolarTime: false, mingGong: '甲子', nickname: 'n' },
      dayunList: [{ age: 1, startYear: 1990, endYear: 1993, ganZhi: '', liuNianList: [], year: 1990 }],
    };
    expect(taohuaInputKey(input)).toBe('{"bazi":"甲子乙丑丙寅丁卯","baziId":null,"userMessage":""}');
    expect(taohuaInputKey({ ...input, userMessage: 'q' })).toBe('{"bazi":"甲子乙丑丙寅丁卯","baziId":null,"userMessage":"q"}');
    expect(klineInputKey({ ...input, personInfo: { ...input.personInfo, baziId: 9 } })).toBe('{"bazi":"甲子乙丑丙寅丁卯","baziId":9,"dayun":[["",1990,1993]]}');
  });
});
