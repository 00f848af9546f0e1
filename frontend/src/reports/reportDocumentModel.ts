// The pure rules behind the structured report page: how the service's content
// is read, scored, labelled and measured. Nothing here touches React, so the
// view stays a plain walk over these answers and odd content cannot throw.

export type JsonRecord = Record<string, unknown>;

export const DEFAULT_BAR_COLOR = '#b84936';
/** Nodes deeper than this are shown as their JSON text. */
export const MAX_NODE_DEPTH = 5;
export const JSON_TEXT_LIMIT = 4000;
export const CHART_ROW_LIMIT = 18;

export function isPlainObject(value: unknown): value is JsonRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Absent, null or the empty text: skipped wherever entries are listed. */
export function isEmptyValue(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

/** Empty, false or 0: the "worth showing" test of optional card fields. */
export function isBlankish(value: unknown): boolean {
  return isEmptyValue(value) || value === false || value === 0;
}

/** A text is trimmed and read as JSON when it parses; anything else is used as it is. */
export function parseReportContent(content: unknown): unknown {
  if (typeof content !== 'string') return content;
  const text = content.trim();
  if (text === '') return '';
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/** A figure held to 0–100, halves rounded up; null when the value gives no finite number. */
export function reportScore(value: unknown): number | null {
  let number: number;
  if (typeof value === 'number') number = value;
  else if (typeof value === 'string') {
    const text = value.trim();
    if (text === '') number = 0;
    else if (!DECIMAL.test(text)) return null;
    else number = Number(text);
  } else if (value === true) number = 1;
  else if (value === false || value === null) number = 0;
  else return null;
  if (!Number.isFinite(number)) return null;
  return Math.min(100, Math.max(0, Math.floor(number + 0.5)));
}

const LABEL_ALIASES: Readonly<Record<string, string>> = {
  basic: 'basic_info',
  userInfo: 'basic_info',
  fiveElements: 'element_scores',
  geJu: 'format_analysis',
};

/** The name under `common:report.` that labels a key of a bazi report. */
export function baziLabelName(key: string): string {
  return (
    LABEL_ALIASES[key] ??
    key
      .replace(/([a-z0-9])([A-Z])/g, '$1_$2')
      .replace(/[\s-]+/g, '_')
      .toLowerCase()
  );
}

/** Keys that are identifiers get no label of their own when no text names them. */
export function isIdentifierKey(key: string): boolean {
  return /^[A-Za-z][A-Za-z0-9_]*$/.test(key);
}

/** Equal once spaces, underscores and hyphens are gone and the case is lowered. */
export function sameLabel(a: string, b: string): boolean {
  const fold = (text: string) => text.replace(/[\s_-]+/g, '').toLowerCase();
  return fold(a) === fold(b);
}

/** Compact JSON of a value, cut to its first 4,000 UTF-16 units without splitting a pair. */
export function compactJsonText(value: unknown, limit = JSON_TEXT_LIMIT): string {
  let text: string;
  try {
    text = JSON.stringify(value) ?? '';
  } catch {
    return '';
  }
  if (text.length <= limit) return text;
  let cut = text.slice(0, limit);
  const last = cut.charCodeAt(cut.length - 1);
  if (last >= 0xd800 && last <= 0xdbff) cut = cut.slice(0, -1);
  return cut;
}

/** A colour the page may use: the content's own only when the engine reads it as one. */
export function safeColor(value: unknown): string {
  if (typeof value !== 'string' || value.trim() === '') return DEFAULT_BAR_COLOR;
  const text = value.trim();
  try {
    if (typeof CSS !== 'undefined' && typeof CSS.supports === 'function' && CSS.supports('color', text)) return text;
  } catch {
    // An engine that refuses the question gets the house colour.
  }
  return DEFAULT_BAR_COLOR;
}

export const ELEMENT_COLORS: Readonly<Record<string, { color: string; name: string }>> = {
  earth: { color: '#ad7a36', name: '土' },
  fire: { color: '#d65742', name: '火' },
  metal: { color: '#b58a30', name: '金' },
  water: { color: '#477ba4', name: '水' },
  wood: { color: '#4a8b63', name: '木' },
};

export const STEM_AND_BRANCH_NAMES: Readonly<Record<string, string>> = {
  jiaStem: '甲',
  yiStem: '乙',
  bingStem: '丙',
  dingStem: '丁',
  wuStem: '戊',
  jiStem: '己',
  gengStem: '庚',
  xinStem: '辛',
  renStem: '壬',
  guiStem: '癸',
  zi: '子',
  chou: '丑',
  yin: '寅',
  mao: '卯',
  chen: '辰',
  si: '巳',
  wu: '午',
  wei: '未',
  shen: '申',
  you: '酉',
  xu: '戌',
  hai: '亥',
};

export interface MetricBar {
  key: string;
  score: number;
  color: string;
  explanation: string;
  status: string;
}

/** Entries with a score, highest first; equal scores keep their order. */
export function metricBars(metrics: JsonRecord): MetricBar[] {
  const bars: MetricBar[] = [];
  for (const [key, entry] of Object.entries(metrics)) {
    const object = isPlainObject(entry) ? entry : null;
    const candidates = [object?.value, object?.preference, entry];
    const decisive = candidates.find((candidate) => candidate !== undefined && candidate !== null);
    const score = reportScore(decisive === undefined ? null : decisive);
    // Null everywhere means "no figure", not 0.
    if (score === null || decisive === undefined) continue;
    bars.push({
      key,
      score,
      color: ELEMENT_COLORS[key]?.color ?? DEFAULT_BAR_COLOR,
      explanation: typeof object?.explanation === 'string' ? object.explanation : '',
      status: typeof object?.status === 'string' ? object.status : '',
    });
  }
  return bars.map((bar, index) => ({ bar, index })).sort((a, b) => b.bar.score - a.bar.score || a.index - b.index).map(({ bar }) => bar);
}

export interface ChartSeries {
  color: string;
  label: string;
  values: number[];
}

export interface ChartModel {
  title: string | null;
  labels: string[];
  values: number[];
  colors: string[];
  series: ChartSeries[];
  scale: number;
}

const asText = (value: unknown): string => (typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value));

/** The chart of a block, or null when it has no labels or nothing to draw. */
export function chartModel(chart: unknown): ChartModel | null {
  if (!isPlainObject(chart) || !Array.isArray(chart.labels)) return null;
  const labels = chart.labels.map(asText);
  const values = Array.isArray(chart.data) ? chart.data.map((value) => Number(value)) : [];
  const colors = Array.isArray(chart.colors) ? chart.colors.map(asText) : [];
  const series: ChartSeries[] = Array.isArray(chart.datasets)
    ? chart.datasets.filter((set): set is JsonRecord => isPlainObject(set) && Array.isArray(set.data)).map((set) => ({
        color: typeof set.color === 'string' ? set.color : DEFAULT_BAR_COLOR,
        label: typeof set.label === 'string' ? set.label : '',
        values: (set.data as unknown[]).map((value) => Number(value)),
      }))
    : [];
  if (labels.length === 0 || (values.length === 0 && series.length === 0)) return null;
  const finite = [...values, ...series.flatMap((set) => set.values)].filter((value) => Number.isFinite(value));
  const scale = Math.max(1, ...finite);
  return { title: typeof chart.title === 'string' ? chart.title : null, labels, values, colors, series, scale };
}

/** The width of a chart bar in percent: at least 2, 0 for a value that is no finite number. */
export function chartBarWidth(value: number, scale: number): number {
  const finite = Number.isFinite(value) ? value : 0;
  return Math.max(2, Math.min(100, (finite / scale) * 100));
}

export interface TimelineEntry {
  period: string;
  description: string;
  stemBranch: string;
  significance: string;
}

export function timelineEntries(list: unknown[]): TimelineEntry[] {
  const entries: TimelineEntry[] = [];
  list.forEach((element, index) => {
    if (!isPlainObject(element)) return;
    const periodValue = [element.year, element.month, element.day].find((value) => value !== undefined);
    const descriptionValue = [element.description, element.coreEffect, element.briefSummary].find((value) => value !== undefined);
    entries.push({
      period: periodValue === undefined ? String(index + 1) : asText(periodValue),
      description: typeof descriptionValue === 'string' ? descriptionValue : '',
      stemBranch: typeof element.stemBranch === 'string' ? element.stemBranch : '',
      significance: typeof element.significance === 'string' ? element.significance : '',
    });
  });
  return entries;
}

export interface OverviewCard {
  key: string;
  period: string | null;
  stemBranch: string;
  favorability: number | null;
  summary: string;
}

/** The period cards of a block: entries whose object names a period or an effect. */
export function periodOverview(value: JsonRecord): OverviewCard[] {
  const cards: OverviewCard[] = [];
  for (const [key, entry] of Object.entries(value)) {
    if (key === 'chart' || key === 'title' || key === 'type' || !isPlainObject(entry)) continue;
    if ([entry.period, entry.stemBranch, entry.coreEffect, entry.briefSummary].every(isBlankish)) continue;
    const summary = typeof entry.coreEffect === 'string' ? entry.coreEffect : typeof entry.briefSummary === 'string' ? entry.briefSummary : '';
    cards.push({
      key,
      period: typeof entry.period === 'string' ? entry.period : null,
      stemBranch: typeof entry.stemBranch === 'string' ? entry.stemBranch : '',
      favorability: entry.favorability === undefined ? null : reportScore(entry.favorability),
      summary,
    });
  }
  return cards;
}

export const PERIOD_KEYS = [
  'currentDayun',
  'currentMonth',
  'currentYear',
  'nextDayun',
  'nextMonth',
  'nextYear',
  'previousDayun',
  'previousMonth',
  'previousYear',
] as const;
export const KEY_DATE_LISTS = ['keyYears', 'keyMonths', 'keyDays'] as const;

/** Ziwei section and field keys → their label under `ziwei:report.`. */
export const ZIWEI_SECTION_LABELS: Readonly<Record<string, string>> = {
  advice: 'secAdvice',
  analysis: 'secAnalysis',
  basic: 'secBasic',
  benming: 'secBenming',
  daxian: 'secDaxian',
  family: 'secFamily',
  六亲: 'secFamily',
  geju: 'secGeju',
  highlights: 'secHighlights',
  overview: 'secOverview',
  总论: 'secOverview',
  scores: 'secScores',
};

export const ZIWEI_FIELD_LABELS: Readonly<Record<string, string>> = {
  career: 'dimCareer',
  事业: 'dimCareer',
  health: 'dimHealth',
  健康: 'dimHealth',
  love: 'dimLove',
  感情: 'dimLove',
  wealth: 'dimWealth',
  财富: 'dimWealth',
  personality: 'dimPersonality',
  性格: 'dimPersonality',
  overall: 'dimOverall',
  mingGong: 'lblMingGong',
  shenGong: 'lblShenGong',
  wuxingJu: 'lblWuxingJu',
  走势: 'lblTrend',
};

export const ZIWEI_SECTION_ORDER = ['geju', 'benming', 'daxian', 'analysis', 'highlights', 'advice'] as const;
export const ZIWEI_SCORE_DIMENSIONS = ['career', 'wealth', 'love', 'health', 'personality'] as const;

/** The keys of a ziwei report in drawing order: the named sections first, then the rest as written. */
export function ziweiSectionKeys(content: JsonRecord): string[] {
  const skipped = new Set(['basic', 'disclaimer', 'meta', 'scores', 'type']);
  const keys = Object.keys(content).filter((key) => !skipped.has(key) && !isEmptyValue(content[key]));
  const first = ZIWEI_SECTION_ORDER.filter((key) => keys.includes(key));
  return [...first, ...keys.filter((key) => !(ZIWEI_SECTION_ORDER as readonly string[]).includes(key))];
}

/** The overall score and those of the five dimensions that have one. */
export function ziweiScores(scores: JsonRecord): { overall: number | null; dimensions: { key: string; score: number }[] } {
  const read = (value: unknown) => (value === undefined ? null : reportScore(value));
  const dimensions: { key: string; score: number }[] = [];
  for (const key of ZIWEI_SCORE_DIMENSIONS) {
    const score = read(scores[key]);
    if (score !== null) dimensions.push({ key, score });
  }
  return { overall: read(scores.overall), dimensions };
}
