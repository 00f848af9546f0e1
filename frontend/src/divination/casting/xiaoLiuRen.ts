// Xiao liu ren: three counts around six palaces from the lunar month, day and
// hour, or from a three-digit heart number.
import { castingTimeFacts, safeInteger } from './castingTime';

export const PALACE_KEYS = ['daan', 'liulian', 'suxi', 'chikou', 'xiaoji', 'kongwang'] as const;
export type XiaoLiuRenPalace = (typeof PALACE_KEYS)[number];
export const PALACE_NAMES: Readonly<Record<XiaoLiuRenPalace, string>> = {
  daan: '大安', liulian: '留连', suxi: '速喜', chikou: '赤口', xiaoji: '小吉', kongwang: '空亡',
};

export const HEART_NUMBER_ERROR = 'Heart number must contain three non-zero digits.';

export function countPalaces(numbers: readonly number[]): XiaoLiuRenPalace[] {
  let position = 0;
  const reached: XiaoLiuRenPalace[] = [];
  for (const n of numbers) {
    if (!safeInteger(n, 1)) throw new Error('Counts must be positive whole numbers.');
    position = (position + n - 1) % 6;
    reached.push(PALACE_KEYS[position]!);
  }
  return reached;
}

export function heartCast(text: string): XiaoLiuRenPalace[] {
  if (!/^[1-9]{3}$/.test(text)) throw new Error(HEART_NUMBER_ERROR);
  return countPalaces([...text].map(Number));
}

/** The counts of a time: the lunar month (a leap month past day 15 counts as the next), day and hour. */
export function timeCounts(date: Date): [number, number, number] {
  const facts = castingTimeFacts(date);
  if (!facts) throw new Error('Invalid casting time.');
  return [leapAwareMonth(facts.lunarMonth, facts.lunarDay), facts.lunarDay, facts.hourBranchNumber];
}

export function leapAwareMonth(month: number, day: number): number {
  return month < 0 ? Math.abs(month) + (day > 15 ? 1 : 0) : month;
}

export function timeCast(date: Date): XiaoLiuRenPalace[] {
  return countPalaces(timeCounts(date));
}

/** Keeps the digits 1 to 9, at most three of them. */
export function heartDigits(text: string): string {
  return text.replace(/[^1-9]/g, '').slice(0, 3);
}

export function randomHeartNumber(random: () => number = Math.random): string {
  let out = '';
  for (let i = 0; i < 3; i += 1) out += String(1 + Math.min(8, Math.floor(random() * 9)));
  return out;
}

export type XiaoLiuRenMethod = 1 | 2;

export interface XiaoLiuRenForm {
  categoryKey: string;
  matter: string;
  method: XiaoLiuRenMethod;
  time: Date;
  heartNumber: string;
}

export function xiaoLiuRenCast(form: XiaoLiuRenForm): XiaoLiuRenPalace[] {
  return form.method === 1 ? heartCast(form.heartNumber) : timeCast(form.time);
}

export function xiaoLiuRenSaveInput(form: XiaoLiuRenForm, palaces: readonly XiaoLiuRenPalace[]): Record<string, unknown> {
  const facts = castingTimeFacts(form.time);
  if (!facts) throw new Error('Invalid casting time.');
  return {
    categoryKey: form.categoryKey,
    heartNumber: form.method === 1 ? Number(form.heartNumber) : null,
    matter: form.matter.trim(),
    method: form.method,
    qikeTime: form.time.toISOString(),
    result: `${palaces.map((key) => PALACE_NAMES[key]).join(' / ')} ${facts.hourBranch}时`,
  };
}

export function restoreXiaoLiuRen(record: { method?: unknown; qikeTime?: unknown; heartNumber?: unknown }): XiaoLiuRenPalace[] | null {
  const time = typeof record.qikeTime === 'string' ? new Date(record.qikeTime) : null;
  if (!time || Number.isNaN(time.getTime())) return null;
  try {
    if (record.method === 1) return typeof record.heartNumber === 'number' ? heartCast(String(record.heartNumber)) : null;
    return timeCast(time);
  } catch {
    return null;
  }
}
