// Texts of the feature namespaces. Each tool's folder supplies its namespace's
// trees as its views arrive; until then a namespace holds only the texts that
// the frame itself shows, and is still installed for every language.
import { ACCOUNT_COMMON_TREES, ACCOUNT_MINE_TREES } from '../account/accountRows';
import { DAILY_COMMON_TREES, YI_TREES } from '../divination/divinationRows';
import { CALENDAR_COMMON_TREES } from '../calendar/calendarRows';
import { CASTING_COMMON_TREES, COIN_TREES, LIUYAO_TREES, MEIHUA_TREES, XIAOLIUREN_TREES } from '../divination/castingTexts';
import { MESSAGE_TREES } from '../messages/messageRows';
import { FIND_TREES, HAOMA_TREES, JIEMENG_TREES, LINGJI_COMMON_TREES, QIMING_TREES } from '../lingji/lingjiTexts';
import { HEHUN_TREES, HEHUO_TREES, MATCHING_COMMON_TREES } from '../lingji/matchingRows';
import { BIOMETRIC_TREES } from '../lingji/biometric/biometricRows';
import { TAOHUA_TREES } from '../lingji/taohuaRows';
import { KLINE_TREES } from '../lingji/klineRows';
import { CHENGGU_TREES } from '../lingji/chengguRows';
import { FEEDBACK_TREES } from '../feedback/feedbackRows';
import { QIMEN_TREES } from '../divination/qimen/qimenTexts';
import { REPORT_COMMON_TREES } from '../reports/reportCommonRows';
import { ACADEMY_TREES, NEWS_TREES } from '../academy/academyRows';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from '../i18n/languages';
import type { PerLanguageTrees, TextTree } from '../i18n/textTree';

/** The 21 tool namespaces, in installation order. */
export const FEATURE_NAMESPACES = [
  'biometric',
  'chenggu',
  'coin',
  'common',
  'feedback',
  'find',
  'haoma',
  'hehun',
  'hehuo',
  'jiemeng',
  'kline',
  'liuyao',
  'meihua',
  'message',
  'mine',
  'qimen',
  'qimenText',
  'qiming',
  'taohua',
  'xiaoliuren',
  'yi',
] as const;

export type FeatureNamespace = (typeof FEATURE_NAMESPACES)[number];

/** Namespaces filled by their own modules rather than by the tool tables. */
const OTHER_NAMESPACES = ['academy', 'bazi', 'news', 'ziwei'] as const;

export type I18nNamespace = 'desktop' | FeatureNamespace | (typeof OTHER_NAMESPACES)[number];

/** Every namespace declared to the library: `desktop` first, then in alphabetical order. */
export const I18N_NAMESPACES: readonly I18nNamespace[] = [
  'desktop',
  ...[...FEATURE_NAMESPACES, ...OTHER_NAMESPACES].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)),
];

function noTexts(): PerLanguageTrees {
  return Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, {}])) as Record<SupportedLanguage, TextTree>;
}

const FEATURE_TREES: Readonly<Record<FeatureNamespace, PerLanguageTrees>> = {
  ...(Object.fromEntries(FEATURE_NAMESPACES.map((ns) => [ns, noTexts()])) as Record<FeatureNamespace, PerLanguageTrees>),
  message: MESSAGE_TREES,
  feedback: FEEDBACK_TREES,
  yi: YI_TREES,
  common: Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, { ...DAILY_COMMON_TREES[code], ...CASTING_COMMON_TREES[code], ...CALENDAR_COMMON_TREES[code], ...REPORT_COMMON_TREES[code], ...ACCOUNT_COMMON_TREES[code], ...LINGJI_COMMON_TREES[code], ...MATCHING_COMMON_TREES[code] }])) as PerLanguageTrees,
  liuyao: LIUYAO_TREES,
  meihua: MEIHUA_TREES,
  xiaoliuren: XIAOLIUREN_TREES,
  coin: COIN_TREES,
  find: FIND_TREES,
  jiemeng: JIEMENG_TREES,
  haoma: HAOMA_TREES,
  qiming: QIMING_TREES,
  hehun: HEHUN_TREES,
  hehuo: HEHUO_TREES,
  biometric: BIOMETRIC_TREES,
  taohua: TAOHUA_TREES,
  kline: KLINE_TREES,
  chenggu: CHENGGU_TREES,
  qimen: QIMEN_TREES,
  mine: ACCOUNT_MINE_TREES,
};

/** language → namespace → text tree, for the 21 tool namespaces. */
export const NAMESPACE_TRANSLATIONS: Readonly<Record<SupportedLanguage, Readonly<Record<FeatureNamespace, TextTree>>>> =
  Object.fromEntries(
    SUPPORTED_LANGUAGES.map((code) => [code, Object.fromEntries(FEATURE_NAMESPACES.map((ns) => [ns, FEATURE_TREES[ns][code]]))]),
  ) as Record<SupportedLanguage, Record<FeatureNamespace, TextTree>>;

/** The academy and news namespaces; the frame shows the academy's title while it loads. */
export const ACADEMY_TRANSLATIONS: PerLanguageTrees = ACADEMY_TREES;
export const NEWS_TRANSLATIONS: PerLanguageTrees = NEWS_TREES;

/** The desktop's own wording for a few tool texts; installed last, as written. */
export const TRANSLATION_OVERRIDES: Readonly<Partial<Record<SupportedLanguage, Readonly<Record<string, Readonly<Record<string, string>>>>>>> = {
  en: {
    liuyao: { title: 'Liuyao Divination', shortTitle: 'Liuyao' },
    xiaoliuren: { title: 'Xiao Liu Ren', 'basic.startCourse': 'Start Divination', 'result.title': 'Xiao Liu Ren' },
  },
  es: { xiaoliuren: { 'basic.startCourse': 'Iniciar adivinación' } },
  th: { xiaoliuren: { 'basic.startCourse': 'เริ่มตั้งดวง' } },
};
