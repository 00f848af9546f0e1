// The ziwei report texts that tell the user what happens read as written in
// Chinese and English; the other languages carry the same placeholders.
import i18next, { type i18n as I18n } from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { initI18n } from '../i18n/setup';
import { SUPPORTED_LANGUAGES } from '../i18n/languages';
import { registerZiweiResources } from './ziweiResources';

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
  registerZiweiResources(i18n);
});

const ROWS: readonly (readonly [key: string, zhHans: string, en: string])[] = [
  ['ziwei:report.brandLine', '紫微斗数 · 命盘解析', 'Zi Wei Dou Shu · Chart Reading'],
  ['ziwei:report.overallOf100', '综合 · 满分100', 'Overall · out of 100'],
  ['ziwei:result.saveBeforeGenerateTip', '当前命盘未保存,保存后即可生成智能分析报告', 'This chart is not saved yet. Save it to generate an AI analysis report.'],
  ['ziweiDesktop.aiReport', '智能解盘', 'AI reading'],
  ['ziweiDesktop.reportHistory', '解盘历史', 'Reading history'],
  ['ziweiDesktop.signInForReports', '登录后生成智能解盘', 'Sign in for AI readings'],
  ['ziweiDesktop.saveForReports', '先保存命盘档案', 'Save the chart first'],
  ['ziweiDesktop.invalidReportBirth', '当前出生资料不完整，无法生成紫微报告。', 'The birth details are incomplete, so this report cannot be generated.'],
  ['ziweiDesktop.reportReady', '紫微报告已生成', 'Zi Wei report is ready.'],
  ['ziweiDesktop.confirmGenerateTitle', '确认生成解盘', 'Confirm AI reading'],
  ['ziweiDesktop.confirmGenerateDesc', '将为“{{report}}”提交新的分析任务。', 'A new analysis will be submitted for “{{report}}”.'],
  ['ziweiDesktop.creditExact', '本次消耗 {{amount}} 泓贝 · 当前余额 {{balance}}', 'Uses {{amount}} credits · Current balance {{balance}}'],
  ['ziweiDesktop.creditNotice', '该操作会按账号当前规则消耗泓贝；实际金额以服务端确认为准。', 'This uses credits under your current account rules; the server confirms the final amount.'],
  ['ziweiDesktop.insufficientCredits', '泓贝余额不足，暂时不能提交这份报告。', 'Your credit balance is too low to submit this report.'],
];

// Read raw, so that the placeholders stay visible.
const raw = (key: string, lng: string) => {
  const [ns, name] = key.startsWith('ziwei:') ? ['ziwei', key.slice('ziwei:'.length)] : ['desktop', key];
  return i18n.getResource(lng, ns, name) as unknown;
};

describe('the ziwei report texts', () => {
  it.each(ROWS)('%s reads as written', (key, zhHans, en) => {
    expect(raw(key, 'zh-Hans')).toBe(zhHans);
    expect(raw(key, 'en')).toBe(en);
  });

  it.each(ROWS)('%s is translated into every language with the same placeholders', (key, _zhHans, en) => {
    const placeholders = (text: unknown) => String(text).match(/\{\{\w+\}\}/g)?.sort() ?? [];
    for (const lng of SUPPORTED_LANGUAGES) {
      const text = raw(key, lng);
      expect(typeof text === 'string' && text.trim() !== '', `${lng} ${key}`).toBe(true);
      expect(placeholders(text), `${lng} ${key}`).toEqual(placeholders(en));
    }
  });
});
