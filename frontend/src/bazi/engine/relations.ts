// Notable relations among the stems and among the branches of a chart.
import { isBranch, isStem, stemIndex } from './tables';

function firstCharacter(text: string): string {
  return Array.from(text ?? '')[0] ?? '';
}

function unique<T>(items: readonly T[]): T[] {
  return [...new Set(items)];
}

/** 相冲 and 相合 among the distinct stems, each pair written lower index first. */
export function stemRelations(stems: readonly string[]): string[] {
  const distinct = unique(stems.map(firstCharacter).filter(isStem));
  const notes: string[] = [];
  for (let i = 0; i < distinct.length; i += 1) {
    for (let j = i + 1; j < distinct.length; j += 1) {
      const a = distinct[i] ?? '';
      const b = distinct[j] ?? '';
      const pair = stemIndex(a) < stemIndex(b) ? a + b : b + a;
      const distance = Math.abs(stemIndex(a) - stemIndex(b));
      if (distance === 6) notes.push(`${pair}相冲`);
      else if (distance === 5) notes.push(`${pair}相合`);
    }
  }
  return notes;
}

const THREE_PUNISHMENTS: ReadonlyMap<string, string> = new Map([['寅巳', '申'], ['未戌', '丑']]);
const THREE_MEETINGS: ReadonlyMap<string, string> = new Map([['亥子', '丑'], ['寅卯', '辰'], ['巳午', '未'], ['申酉', '戌']]);
const THREE_COMBINATIONS: ReadonlyMap<string, string> = new Map([['亥卯', '未'], ['寅午', '戌'], ['巳酉', '丑'], ['申子', '辰']]);
const HALF_COMBINATIONS = new Set(['申子', '子辰', '巳酉', '酉丑', '寅午', '午戌', '亥卯', '卯未']);
const ARCHED_COMBINATIONS = new Set(['申辰', '巳丑', '寅戌', '亥未']);
const ARCHED_MEETINGS = new Set(['申戌', '亥丑', '巳未', '寅辰']);
const PUNISHMENTS = new Set(['寅巳', '巳申', '申寅', '丑未', '丑戌', '戌未', '子卯']);
const SIX_COMBINATIONS = new Set(['子丑', '寅亥', '卯戌', '辰酉', '巳申', '午未']);
const CLASHES = new Set(['子午', '丑未', '寅申', '卯酉', '辰戌', '巳亥']);
const HIDDEN_COMBINATIONS = new Set(['寅丑', '午亥', '卯申']);
const BREAKS = new Set(['子酉', '卯午', '辰丑', '未戌', '申巳', '寅亥']);
const HARMS = new Set(['子未', '丑午', '寅巳', '卯辰', '申亥', '酉戌']);
const SELF_PUNISHING = ['辰', '午', '酉', '亥'];
const DROPPED_PUNISHMENTS = new Set(['丑未刑', '寅巳刑']);

function branchOfEntry(entry: string): string {
  const characters = Array.from(entry ?? '');
  return (characters.length === 2 ? characters[1] : characters[0]) ?? '';
}

/** Combinations, meetings, punishments, clashes, breaks and harms among the branches. */
export function branchRelations(branches: readonly string[]): string[] {
  const all = branches.map(branchOfEntry).filter(isBranch);
  const distinct = unique(all);
  const main: string[] = [];
  const half: string[] = [];
  const arch: string[] = [];
  const punishment: string[] = [];
  let combined = false;
  let met = false;
  let punished = false;

  for (const c of distinct) {
    for (const d of distinct) {
      const x = c + d;
      const punishmentThird = THREE_PUNISHMENTS.get(x);
      if (punishmentThird && all.includes(punishmentThird)) {
        main.push(`${x}${punishmentThird}三刑`);
        punished = true;
      }
      const meetingThird = THREE_MEETINGS.get(x);
      if (meetingThird && all.includes(meetingThird)) {
        main.push(`${x}${meetingThird}三会`);
        met = true;
      }
      const combinationThird = THREE_COMBINATIONS.get(x);
      if (combinationThird && all.includes(combinationThird)) {
        main.push(`${x}${combinationThird}三合`);
        combined = true;
      }
      if (!combined && HALF_COMBINATIONS.has(x)) half.push(`${x}半合`);
      if (!combined && ARCHED_COMBINATIONS.has(x)) half.push(`${x}拱合`);
      if (!met && ARCHED_MEETINGS.has(x)) arch.push(`${x}拱会`);
      if (!punished && PUNISHMENTS.has(x)) punishment.push(`${x}刑`);
      if (SIX_COMBINATIONS.has(x)) main.push(`${x}合`);
      if (CLASHES.has(x)) main.push(`${x}相冲`);
      if (HIDDEN_COMBINATIONS.has(x)) main.push(`${x}暗合`);
      if (BREAKS.has(x)) main.push(`${x}破`);
      if (HARMS.has(x)) main.push(`${x}害(穿)`);
    }
  }
  for (const branch of SELF_PUNISHING) {
    if (all.filter((item) => item === branch).length > 1) main.push(`${branch}${branch}自刑`);
  }
  const keptPunishments = punishment.filter((note) => !DROPPED_PUNISHMENTS.has(note));
  return unique([...main, ...half, ...arch, ...keptPunishments]);
}
