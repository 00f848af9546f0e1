// What the qimen tool stores and reopens: the save input, the purpose of a
// category, and the form values a stored chart brings back.
import { panWithinHostBounds } from './panBounds';
import type { DingJuMethod, QimenChart } from './qimenEngine';

const CATEGORY_PURPOSE: Readonly<Record<string, string>> = {
  findPerson: '失物', wealth: '财运', findObject: '失物', health: '健康', lawsuit: '事业', travel: '出行', loveMarriage: '婚姻',
  partnership: '事业', career: '事业', premonition: '综合', studyExam: '学业', investment: '财运', homeProperty: '综合', other: '综合',
};

export function purposeOfCategory(category: string): string {
  return Object.hasOwn(CATEGORY_PURPOSE, category) ? CATEGORY_PURPOSE[category]! : '综合';
}

/** "qm_", the time in milliseconds, "_" and 12 random hexadecimal digits. */
export function qimenClientRef(now: number = Date.now(), random: (bytes: Uint8Array<ArrayBuffer>) => Uint8Array = (b) => crypto.getRandomValues(b)): string {
  const bytes = random(new Uint8Array(6));
  return `qm_${now}_${[...bytes].map((b) => b.toString(16).padStart(2, '0')).join('')}`;
}

export interface QimenSaveInput {
  categoryKey: string;
  clientRef: string;
  divineAt: string;
  lateZiSect: 1;
  matter: string;
  pan: QimenChart;
  purpose: string;
}

/** The save input, or null when the chart is one the host would refuse. */
export function qimenSaveInput(categoryKey: string, matter: string, castAt: Date, chart: QimenChart, clientRef = qimenClientRef()): QimenSaveInput | null {
  if (!panWithinHostBounds(chart)) return null;
  return { categoryKey, clientRef, divineAt: castAt.toISOString(), lateZiSect: 1, matter: matter.trim(), pan: chart, purpose: purposeOfCategory(categoryKey) };
}

export interface QimenRecord {
  id: number;
  status: number;
  matter: string;
  categoryKey: string | null;
  divineAt: string;
  pan: unknown;
  purpose: string | null;
  estimatedEndTime?: string | null;
  answerContent?: unknown;
}

export interface RestoredQimen {
  category: string;
  castAt: Date;
  method: DingJuMethod;
  matter: string;
  chart: QimenChart;
  selected: string;
  trueSolar: { enabled: boolean; city: string; longitude: number | null };
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The form and chart of a stored record, shown as stored; null when it holds no readable chart. */
export function restoreQimen(record: QimenRecord): RestoredQimen | null {
  const pan = record.pan;
  const castAt = new Date(record.divineAt);
  if (!panWithinHostBounds(pan) || Number.isNaN(castAt.getTime())) return null;
  const chart = pan as unknown as QimenChart;
  if (!isObject(chart.tianPan) || !isObject(chart.jiuGongAnalysis)) return null;
  const basic = chart.basicInfo as unknown as Record<string, unknown>;
  const solar = isObject(basic.trueSolar) ? basic.trueSolar : null;
  const longitude = solar && typeof solar.longitude === 'number' && Number.isFinite(solar.longitude) ? solar.longitude : null;
  return {
    category: record.categoryKey || 'other',
    castAt,
    method: basic.dingJuMethod === 'zhirun' ? 'zhirun' : 'chaibu',
    matter: record.matter,
    chart,
    selected: typeof chart.zhiFuGong === 'string' ? chart.zhiFuGong : '5',
    trueSolar: { enabled: solar !== null, city: solar && typeof solar.cityName === 'string' ? solar.cityName : '', longitude },
  };
}

const ELEMENT_COLOURS: Readonly<Record<string, string>> = { huo: '#d64b47', jin: '#c59616', mu: '#28945b', shui: '#3978d6', tu: '#8a5729' };
const CHAR_ELEMENT: Readonly<Record<string, string>> = {
  甲: 'mu', 乙: 'mu', 丙: 'huo', 丁: 'huo', 戊: 'tu', 己: 'tu', 庚: 'jin', 辛: 'jin', 壬: 'shui', 癸: 'shui',
  子: 'shui', 亥: 'shui', 寅: 'mu', 卯: 'mu', 巳: 'huo', 午: 'huo', 申: 'jin', 酉: 'jin', 丑: 'tu', 辰: 'tu', 未: 'tu', 戌: 'tu',
};

/** The colour of a stem or branch by its element; undefined keeps the text colour. */
export function ganZhiColour(char: string): string | undefined {
  const element = CHAR_ELEMENT[char];
  return element ? ELEMENT_COLOURS[element] : undefined;
}

/** The chart's date text as a time, or null. */
export function chartDate(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})/.exec(text);
  if (!match) return null;
  const [y, mo, d, h, mi, s] = match.slice(1).map(Number) as [number, number, number, number, number, number];
  const date = new Date(y, mo - 1, d, h, mi, s);
  return Number.isNaN(date.getTime()) ? null : date;
}
