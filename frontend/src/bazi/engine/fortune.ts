// Luck cycles: decades, years, solar months, days and hours. Loaded on demand
// (see modules.ts). All times are plain calendar times of the chart; the
// computer's own zone plays no part except for "now".
import { eightCharOf, guarded, LunarCalendar, SolarCalendar, solarAt, solarFields } from './calendar';
import type { Solar } from './calendar';
import { chartCharacters, calculationWallClock } from './chart';
import { decoratePillar } from './decorate';
import { BRANCHES, CLASH_BRANCH, elementOf, SEXAGENARY_CYCLE, STEM_POLARITY, STEMS, stemIndex, isStem, tenGodOf } from './tables';
import { fieldsToUtcMs, formatWallClockSeconds, parseWallClock } from './time';
import type { WallClockFields } from './time';
import type {
  ChartRecord,
  DecoratedPillarCell,
  FortuneCell,
  FortuneIndices,
  FortuneModel,
  FortuneOptions,
  PillarCell,
} from './types';

export { SEXAGENARY_CYCLE };

const DAY_MS = 86_400_000;
const DECADE_COUNT = 11;
const MAX_DAYS = 40;
const MONTH_TERMS = ['立春', '惊蛰', '清明', '立夏', '芒种', '小暑', '立秋', '白露', '寒露', '立冬', '大雪', '小寒'] as const;
const REVERSED_CYCLE = [...SEXAGENARY_CYCLE].reverse();

function pad(value: number): string {
  return String(value).padStart(2, '0');
}

/** YYYY-MM-DD HH:MM[:SS] or with "T" → fields. */
function readCalendarTime(text: string | undefined): WallClockFields | null {
  return typeof text === 'string' ? parseWallClock(text.trim().replace(' ', 'T')) : null;
}

function splitPair(ganZhi: string): { stem: string; branch: string } {
  const [stem = '', branch = ''] = Array.from(ganZhi);
  return { stem, branch };
}

/** Forward for a yang year stem and a man, or a yin year stem and a woman; forward when unknown. */
export function isFortuneForward(yearStem: string, gender: string): boolean {
  const polarity = STEM_POLARITY[yearStem];
  if (!polarity) return true;
  return polarity === 'yang' ? gender === '男' : gender === '女';
}

/** Mang-school start age from whole days to the jie: three days a year, two spare days round up. */
export function mangPaiStartAge(days: number): number {
  const age = Math.floor(days / 3) + (days % 3 === 2 ? 1 : 0);
  return age === 0 ? 1 : age;
}

function decadeIndexFor(decades: readonly FortuneCell[], year: number): number {
  const first = decades[0];
  const last = decades[decades.length - 1];
  if (!first || !last) return 0;
  if (year < (first.startYear ?? 0)) return 0;
  if (year > (last.endYear ?? 0)) return decades.length - 1;
  const found = decades.findIndex((cell) => (cell.startYear ?? 0) <= year && year <= (cell.endYear ?? 0));
  return found < 0 ? 0 : found;
}

export function buildFortuneModel(
  record: ChartRecord,
  currentYear: number = new Date().getFullYear(),
  options: FortuneOptions = {},
): FortuneModel | null {
  const characters = chartCharacters(record?.bazi);
  const dayStem = characters[4] ?? record?.pillars?.[2]?.stem ?? '';
  const yearStem = characters[0] ?? record?.pillars?.[0]?.stem ?? '';
  const birth = record ? readCalendarTime(calculationWallClock(record)) : null;
  if (!birth || !isStem(dayStem)) return null;
  return guarded(() => {
    const solar = solarAt(birth);
    if (!solar) return null;
    const lunar = solar.getLunar();
    const yun = eightCharOf(lunar, Boolean(options.lateZiSect)).getYun(record.gender === '男' ? 1 : 0);
    const birthLunarYear = lunar.getYear();
    const forward = isFortuneForward(yearStem, record.gender);

    let startAge: number;
    if (options.isMangPai) {
      const jie = forward ? lunar.getNextJie() : lunar.getPrevJie();
      if (!jie) return null;
      const gap = Math.abs(fieldsToUtcMs(solarFields(jie.getSolar())) - fieldsToUtcMs(birth));
      startAge = mangPaiStartAge(Math.floor(gap / DAY_MS));
    } else {
      startAge = yun.getStartSolar().getLunar().getYear() - birthLunarYear + 1;
    }

    const decades: FortuneCell[] = [];
    yun.getDaYun(DECADE_COUNT + 1).forEach((daYun, f) => {
      if (f === 0) return;
      const ganZhi = daYun.getGanZhi();
      if (!SEXAGENARY_CYCLE.includes(ganZhi)) return;
      const { stem, branch: natalBranch } = splitPair(ganZhi);
      const branch = record.isSouth ? (CLASH_BRANCH[natalBranch] ?? natalBranch) : natalBranch;
      const startYear = birthLunarYear + (f - 1) * 10 + startAge - 1;
      decades.push({
        id: `decade-${f}-${startYear}`,
        level: 'decade',
        label: String(startYear),
        pillarLabel: '大运',
        ganZhi: stem + branch,
        stem,
        branch,
        tenGod: tenGodOf(dayStem, stem),
        startAge: (f - 1) * 10 + startAge,
        startYear,
        endYear: birthLunarYear + f * 10 + startAge - 2,
      });
    });
    if (decades.length === 0) return null;

    return {
      birthDate: formatWallClockSeconds(birth),
      currentDecadeIndex: decadeIndexFor(decades, currentYear),
      dayStem,
      decades,
      qiYun: { year: yun.getStartYear(), month: yun.getStartMonth(), day: yun.getStartDay() },
      shunPai: forward,
    };
  });
}

/** The years of one decade with their pillars and minor-luck pairs. */
export function fortuneYears(model: FortuneModel | null | undefined, decade: FortuneCell | null | undefined): FortuneCell[] {
  const startYear = decade?.startYear;
  const endYear = decade?.endYear;
  if (!model || startYear === undefined || endYear === undefined) return [];
  if (!Number.isInteger(startYear) || !Number.isInteger(endYear) || endYear - startYear > 100) return [];
  const birth = readCalendarTime(model.birthDate);
  if (!birth) return [];
  return (
    guarded(() => {
      const lunar = solarAt(birth)?.getLunar();
      if (!lunar) return null;
      const birthLunarYear = lunar.getYear();
      // The lunar year's own pillar, so that year y always gets the pillar of y.
      const yearIndex = SEXAGENARY_CYCLE.indexOf(lunar.getYearInGanZhi());
      if (yearIndex < 0) return null;
      const sequence = model.shunPai ? SEXAGENARY_CYCLE : REVERSED_CYCLE;
      const hourIndex = sequence.indexOf(lunar.getTimeInGanZhi());
      const cells: FortuneCell[] = [];
      for (let year = startYear; year <= endYear; year += 1) {
        const ganZhi = SEXAGENARY_CYCLE[(((yearIndex + year - birthLunarYear) % 60) + 600) % 60] ?? '';
        const { stem, branch } = splitPair(ganZhi);
        cells.push({
          id: `year-${year}`,
          level: 'year',
          label: String(year),
          pillarLabel: '流年',
          ganZhi,
          stem,
          branch,
          tenGod: tenGodOf(model.dayStem, stem),
          year,
          detail: hourIndex < 0 ? '' : (sequence[(((hourIndex + year + 1 - birthLunarYear) % 60) + 600) % 60] ?? ''),
        });
      }
      return cells;
    }) ?? []
  );
}

interface MonthTerm {
  name: string;
  dateTime: string;
  ganZhi: string;
  detail: string;
}

// Term tables are the costly part and depend on the year alone; the navigator asks for few years.
const monthTermCache = new Map<number, readonly MonthTerm[]>();
const MONTH_TERM_CACHE_SIZE = 32;

function monthTermsOf(year: number): readonly MonthTerm[] | null {
  const cached = monthTermCache.get(year);
  if (cached) return cached;
  const terms = guarded(() => {
    const table = LunarCalendar.fromYmd(year, 3, 12).getJieQiTable();
    return MONTH_TERMS.flatMap((name) => {
      const solar: Solar | undefined = table[name];
      if (!solar) return [];
      return [
        {
          name,
          dateTime: solar.toYmdHms(),
          ganZhi: solar.getLunar().getMonthInGanZhiExact(),
          detail: `${pad(solar.getMonth())}/${pad(solar.getDay())}`,
        },
      ];
    });
  });
  if (!terms) return null;
  if (monthTermCache.size >= MONTH_TERM_CACHE_SIZE) {
    const oldest = monthTermCache.keys().next().value;
    if (oldest !== undefined) monthTermCache.delete(oldest);
  }
  monthTermCache.set(year, terms);
  return terms;
}

/** The twelve solar months starting at the jie of `year`: 立春 … 大雪, then January's 小寒. */
export function fortuneMonths(dayStem: string, year: number): FortuneCell[] {
  if (!Number.isInteger(year)) return [];
  return (monthTermsOf(year) ?? []).map(({ name, dateTime, ganZhi, detail }) => {
    const { stem, branch } = splitPair(ganZhi);
    return {
      id: `month-${dateTime}`,
      level: 'month',
      label: name,
      pillarLabel: '流月',
      ganZhi,
      stem,
      branch,
      tenGod: tenGodOf(dayStem, stem),
      year,
      detail,
      dateTime,
    };
  });
}

/** The days of one solar month, from its jie up to the next one. */
export function fortuneDays(dayStem: string, month: FortuneCell | null | undefined): FortuneCell[] {
  const start = readCalendarTime(month?.dateTime);
  if (!start) return [];
  return (
    guarded(() => {
      const first = solarAt(start);
      const nextJie = first?.getLunar().getNextJie();
      if (!first || !nextJie) return null;
      const end = nextJie.getSolar().toYmdHms();
      // Day pillars advance one pair per calendar day.
      const firstIndex = SEXAGENARY_CYCLE.indexOf(first.getLunar().getDayInGanZhi());
      if (firstIndex < 0) return null;
      const cells: FortuneCell[] = [];
      for (let u = 0; u <= MAX_DAYS; u += 1) {
        const solar = first.next(u);
        if (solar.toYmdHms() >= end) break;
        const ganZhi = SEXAGENARY_CYCLE[(firstIndex + u) % 60] ?? '';
        const { stem, branch } = splitPair(ganZhi);
        const monthDay = `${solar.getMonth()}/${solar.getDay()}`;
        cells.push({
          id: `day-${solar.toYmd()}`,
          level: 'day',
          label: monthDay,
          pillarLabel: '流日',
          ganZhi,
          stem,
          branch,
          tenGod: tenGodOf(dayStem, stem),
          year: month?.year ?? solar.getYear(),
          detail: monthDay,
          dateTime: solar.toYmdHms(),
        });
      }
      return cells;
    }) ?? []
  );
}

const HOUR_LABELS = ['00:00', ...Array.from({ length: 11 }, (_, index) => `${pad(2 * index + 1)}:00`), '23:00'];

/** Thirteen two-hour cells of a day, the late 子 hour last. */
export function fortuneHours(dayStem: string, day: FortuneCell | null | undefined): FortuneCell[] {
  const dayStemIndex = stemIndex(day?.stem ?? '');
  if (!day || dayStemIndex < 0) return [];
  // 甲己 → 甲, 乙庚 → 丙, 丙辛 → 戊, 丁壬 → 庚, 戊癸 → 壬.
  const ziStem = (dayStemIndex % 5) * 2;
  return HOUR_LABELS.map((label, index) => {
    const stem = STEMS[(ziStem + index) % 10] ?? '';
    const branch = BRANCHES[index % 12] ?? '';
    const cell: FortuneCell = {
      id: `hour-${day.id}-${index}`,
      level: 'hour',
      label,
      pillarLabel: '流时',
      ganZhi: stem + branch,
      stem,
      branch,
      tenGod: tenGodOf(dayStem, stem),
    };
    if (day.year !== undefined) cell.year = day.year;
    if (index === 12) cell.detail = '晚子时';
    return cell;
  });
}

function localDateKey(now: Date): string {
  return `${String(now.getFullYear()).padStart(4, '0')}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** Where today falls in the model: decade, year, month, day and hour indexes. */
export function currentFortuneIndices(model: FortuneModel | null | undefined, now: Date = new Date()): FortuneIndices {
  const hours = now.getHours();
  const hour = hours === 23 ? 12 : hours === 0 ? 0 : Math.floor((hours + 1) / 2);
  const indices: FortuneIndices = { decade: 0, year: 0, month: 0, day: 0, hour };
  if (!model || !Number.isFinite(now.getTime())) return indices;
  const thisYear = now.getFullYear();
  indices.decade = decadeIndexFor(model.decades, thisYear);
  const years = fortuneYears(model, model.decades[indices.decade]);
  indices.year = Math.max(0, years.findIndex((cell) => cell.year === thisYear));
  const months = fortuneMonths(model.dayStem, years[indices.year]?.year ?? thisYear);
  const monthPillar = guarded(() => SolarCalendar.fromDate(now).getLunar().getMonthInGanZhiExact());
  indices.month = Math.max(0, months.findIndex((cell) => cell.ganZhi === monthPillar));
  const days = fortuneDays(model.dayStem, months[indices.month]);
  indices.day = Math.max(0, days.findIndex((cell) => cell.id === `day-${localDateKey(now)}`));
  return indices;
}

function timeframeOf(cell: FortuneCell): string {
  if (cell.level === 'decade' && cell.startYear !== undefined && cell.endYear !== undefined) {
    return `${cell.startYear}—${cell.endYear}`;
  }
  if (cell.dateTime) return cell.dateTime.slice(0, 16);
  return cell.label;
}

/** The selected luck periods as decorated extra columns of the chart table. */
export function movingPillarsForPeriods(
  dayStem: string,
  cells: ReadonlyArray<FortuneCell | null | undefined>,
  baziText: string,
): DecoratedPillarCell[] {
  return cells.flatMap((cell) => {
    if (!cell) return [];
    const pillar: PillarCell = {
      stem: cell.stem,
      branch: cell.branch,
      element: elementOf(cell.stem),
      label: cell.pillarLabel,
      tenGod: cell.tenGod,
    };
    return [decoratePillar(dayStem, pillar, timeframeOf(cell), { bazi: baziText, pillarIndex: 5 })];
  });
}
