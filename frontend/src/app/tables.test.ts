import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { initI18n } from '../i18n/setup';
import { registerZiweiResources } from '../reports/ziweiResources';
import { DESKTOP_RESOURCES, DESKTOP_TRANSLATION_ROWS, desktopTranslations } from './desktopTable';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from '../i18n/languages';
import { ACADEMY_TRANSLATIONS, I18N_NAMESPACES, NAMESPACE_TRANSLATIONS, NEWS_TRANSLATIONS } from './namespaceTables';
import { flattenTextTree, type PerLanguageTrees } from '../i18n/textTree';

const placeholders = (text: string) => [...text.matchAll(/\{\{\s*([^}\s]+)\s*\}\}/g)].map((m) => m[1]).sort();

// Characters that exist only in one of the two Chinese scripts, as pairs.
const SCRIPT_PAIRS =
  '档檔 录錄 设設 载載 时時 说說 们們 这這 进進 为為 发發 对對 网網 页頁 请請 数數 报報 阅閱 读讀 览覽 导導 择擇 项項 务務 ' +
  '户戶 账帳 编編 删刪 须須 应應 现現 级級 门門 问問 盘盤 欢歡 验驗 关關 开開 视視 图圖 书書 学學 还還 选選 经經 块塊 译譯 ' +
  '码碼 结結 预預 认認 证證 钥鑰 链鏈 会會 话話 连連 统統 计計 态態 线線 众眾 动動 无無 种種 样樣 个個 历曆 万萬 灵靈 机機 ' +
  '试試 败敗 启啟 实實 资資 讯訊 与與 将將 仅僅 储儲 权權 区區 体體 简簡 语語 确確 销銷 馆館 过過 达達 运運 觉覺 术術 ' +
  '类類 筛篩 标標 显顯 该該 专專 业業 长長 间間 处處 变變 头頭 让讓 归歸 节節 岚嵐 测測 评評 课課 阶階 复復 稍稍';
const pairs = SCRIPT_PAIRS.split(' ').filter((pair) => pair[0] !== pair[1]);
const SIMPLIFIED_ONLY = new Set(pairs.map((pair) => pair[0]));
const TRADITIONAL_ONLY = new Set(pairs.map((pair) => pair[1]));

const HAN = /[\u3400-\u9FFF]/;
const SCRIPT_OF: Partial<Record<SupportedLanguage, RegExp>> = {
  'zh-Hans': HAN,
  'zh-Hant': HAN,
  ja: /[\u3040-\u30FF\u3400-\u9FFF]/,
  ko: /[\uAC00-\uD7AF]/,
  th: /[\u0E00-\u0E7F]/,
};

describe('the desktop table', () => {
  it('has unique keys of two to four lower-camel segments', () => {
    const keys = DESKTOP_TRANSLATION_ROWS.map(([key]) => key);
    expect(new Set(keys).size).toBe(keys.length);
    for (const key of keys) {
      expect(key, key).toMatch(/^[a-z][A-Za-z0-9]*(\.([a-z][A-Za-z0-9]*|-?\d+|[A-Z][A-Z0-9_]*)){1,3}$/);
    }
  });

  it('gives every key a non-empty text in all seven languages', () => {
    for (const row of DESKTOP_TRANSLATION_ROWS) {
      expect(row, row[0]).toHaveLength(1 + SUPPORTED_LANGUAGES.length);
      for (const text of row.slice(1)) expect(text.trim(), row[0]).not.toBe('');
    }
    for (const code of SUPPORTED_LANGUAGES) {
      expect(Object.keys(DESKTOP_RESOURCES[code].desktop)).toEqual(DESKTOP_TRANSLATION_ROWS.map(([key]) => key));
    }
  });

  it('carries the same placeholders in every language of a row', () => {
    for (const [key, ...texts] of DESKTOP_TRANSLATION_ROWS) {
      const expected = placeholders(texts[0] ?? '');
      for (const text of texts) expect(placeholders(text), `${key}: ${text}`).toEqual(expected);
    }
  });

  it('holds plain one-line texts without markup or references to other keys', () => {
    for (const [key, ...texts] of DESKTOP_TRANSLATION_ROWS) {
      for (const text of texts) {
        expect(text, key).not.toMatch(/<\/?[a-z][^>]*>|[\r\n]|\$t\(/i);
        expect(text, key).toBe(text.trim());
      }
    }
  });

  it('writes each language in its own script, not a copy of another column', () => {
    for (const [key, ...texts] of DESKTOP_TRANSLATION_ROWS) {
      const english = texts[2] ?? '';
      // Only language-neutral texts (names, figures) may stay as the English one.
      const hasWords = /\b[a-z]{3,}\b/.test(english.replace(/\{\{[^}]*\}\}/g, ''));
      SUPPORTED_LANGUAGES.forEach((code, index) => {
        const text = texts[index] ?? '';
        const script = SCRIPT_OF[code];
        if (script && (hasWords || text !== english)) expect(text, `${key} (${code})`).toMatch(script);
        if (code === 'en' || code === 'es' || code === 'ko' || code === 'th') expect(text, `${key} (${code})`).not.toMatch(HAN);
      });
    }
  });

  it('keeps Simplified and Traditional Chinese apart', () => {
    for (const [key, zhHans, zhHant] of DESKTOP_TRANSLATION_ROWS) {
      expect([...zhHant].filter((c) => SIMPLIFIED_ONLY.has(c)), `${key}: ${zhHant}`).toEqual([]);
      expect([...zhHans].filter((c) => TRADITIONAL_ONLY.has(c)), `${key}: ${zhHans}`).toEqual([]);
    }
  });

  it('projects one column per language', () => {
    const byIndex = SUPPORTED_LANGUAGES.map((_, index) => desktopTranslations(index)['nav.brandTitle']);
    expect(byIndex.slice(0, 3)).toEqual(['岚穹命理工作台', '嵐穹命理工作台', 'Tevrando metaphysics workspace']);
    expect(desktopTranslations(2)).toEqual(DESKTOP_RESOURCES.en.desktop);
  });

  it('gives the API status line the same text in every language', () => {
    const row = DESKTOP_TRANSLATION_ROWS.find(([key]) => key === 'status.apiReachable');
    expect(new Set(row?.slice(1))).toEqual(new Set(['API {{code}} · {{latency}}ms']));
  });
});

describe('the namespaces that the frame reads', () => {
  const frameNamespaces: Record<string, PerLanguageTrees> = {
    academy: ACADEMY_TRANSLATIONS,
    news: NEWS_TRANSLATIONS,
    message: Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, NAMESPACE_TRANSLATIONS[code].message])) as PerLanguageTrees,
  };

  it.each(Object.entries(frameNamespaces))('%s holds every key in all seven languages, none empty', (_ns, trees) => {
    const flat = SUPPORTED_LANGUAGES.map((code) => flattenTextTree(trees[code]));
    const union = [...new Set(flat.flatMap((bundle) => Object.keys(bundle)))].sort();
    expect(union.length).toBeGreaterThan(0);
    flat.forEach((bundle, index) => {
      expect(Object.keys(bundle).sort(), SUPPORTED_LANGUAGES[index]).toEqual(union);
      for (const [key, text] of Object.entries(bundle)) {
        expect(typeof text === 'string' && text.trim() !== '', `${SUPPORTED_LANGUAGES[index]} ${key}`).toBe(true);
      }
      const placeholderSets = Object.keys(bundle).map((key) => placeholders(String(bundle[key])));
      const english = flat[2] ?? {};
      expect(placeholderSets).toEqual(Object.keys(bundle).map((key) => placeholders(String(english[key]))));
    });
  });
});

describe('the credits', () => {
  // The service's credits have one name in each language; a quoted text keeps its own words.
  const OTHER_NAMES: Partial<Record<SupportedLanguage, RegExp>> = {
    'zh-Hans': /积分/,
    'zh-Hant': /積分/,
    en: /\bpoints\b/i,
    es: /\bpuntos y\b/i,
    ja: /クレジット/,
    ko: /크레딧/,
  };
  const QUOTED = new Set(['desktop:lingji.naming.syncDescription']);

  it('are named with one word in every language', () => {
    const instance = initI18n(i18next.createInstance(), 'en');
    registerZiweiResources(instance);
    for (const [code, other] of Object.entries(OTHER_NAMES) as [SupportedLanguage, RegExp][]) {
      const found = I18N_NAMESPACES.flatMap((ns) =>
        Object.entries(instance.getResourceBundle(code, ns) ?? {})
          .filter(([key, text]) => typeof text === 'string' && other.test(text) && !QUOTED.has(`${ns}:${key}`))
          .map(([key]) => `${ns}:${key}`),
      );
      expect(found, code).toEqual([]);
    }
    expect(instance.t('workshop.cloud.credits', { price: 300, count: 300, lng: 'zh-Hans' })).toBe('AI 报告 · 300 泓贝');
    expect(instance.t('workshop.cloud.credits', { price: 300, count: 300, lng: 'zh-Hant' })).toBe('AI 報告 · 300 泓貝');
  });
});
