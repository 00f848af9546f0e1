// Shapes shared by the chart engines and the views that draw them.

/** One pillar of a chart: natal, luck period or auxiliary. */
export interface PillarCell {
  /** One character; "—" when unknown. */
  stem: string;
  /** One character; "—" when unknown. */
  branch: string;
  /** Element of the stem; "木" for a blank cell. */
  element: string;
  /** 年柱, 月柱, 日柱, 时柱, 身宫, 命宫, 胎元 or a luck-period label. */
  label: string;
  /** Ten god relative to the day stem; "日主" for the day pillar; "—" when unknown. */
  tenGod: string;
}

export interface HiddenStem {
  stem: string;
  element: string;
  tenGod: string;
}

/** A pillar cell with everything the chart table shows. */
export interface DecoratedPillarCell extends PillarCell {
  branchElement: string;
  growth: string;
  hiddenStems: HiddenStem[];
  melodicElement: string;
  selfSeat: string;
  shenSha: string[];
  timeframe: string;
  /** Two branches, or "—". */
  voidBranches: string;
}

export interface PillarContext {
  bazi: string;
  /** 1 year, 2 month, 3 day, 4 hour, 5 and above any other column. */
  pillarIndex: number;
  selfSeatStem?: string;
}

/** One bazi record as the host hands it over (the list projection). */
export type { DesktopBaziRecord } from '../../host/types';

/** The fields of the account profile that the own chart is built from. */
export interface AccountBirthProfile {
  birthday?: string | null;
  birthTimezone?: string | null;
  city?: string | null;
  country?: string | null;
  province?: string | null;
  district?: string | null;
  defaultBazi?: string | null;
  gender?: number | null;
  isDST?: boolean | null;
  isTrueSun?: boolean | null;
  latitude?: number | string | null;
  longitude?: number | string | null;
  nickname?: string | null;
  updatedAt?: string | null;
}

/** One chart as the workspace sees it. */
export interface ChartRecord {
  id: string;
  serverId: number | null;
  isDefault: boolean;
  name: string;
  gender: '男' | '女';
  bazi: string;
  pillars: PillarCell[];
  birthTime: string | null;
  birthTimezone: string;
  /** Display wall clock (YYYY-MM-DD HH:MM) in the birth zone, or "—". */
  birthDate: string;
  birthPlace: string;
  birthLatitude: number | null;
  birthLongitude: number | null;
  isDST: boolean;
  isSolarTime: boolean;
  isSouth: boolean;
  isUnknownTime: boolean;
  solarTime: string | null;
  lunarDate: string;
  category: string;
  relation: string;
  note: string | null;
  tags: string[];
  status: 'ready' | 'draft';
  updatedAt: string;
}

export interface ChartSettings {
  forceSouthHemisphere: boolean;
  lateZiSect: boolean;
}

export type FortuneLevel = 'decade' | 'year' | 'month' | 'day' | 'hour';

export interface FortuneCell {
  id: string;
  level: FortuneLevel;
  label: string;
  /** 大运, 流年, 流月, 流日 or 流时. */
  pillarLabel: string;
  ganZhi: string;
  stem: string;
  branch: string;
  tenGod: string;
  /** Decades. */
  startAge?: number;
  startYear?: number;
  endYear?: number;
  /** Years, months and days. */
  year?: number;
  /** Year: the minor-luck pair; month: MM/DD of the term; day: M/D; last hour: 晚子时. */
  detail?: string;
  /** Months and days: YYYY-MM-DD HH:MM:SS. */
  dateTime?: string;
}

export interface FortuneModel {
  /** The calculation wall clock, YYYY-MM-DDTHH:MM:SS, read as a plain calendar time. */
  birthDate: string;
  currentDecadeIndex: number;
  dayStem: string;
  decades: FortuneCell[];
  qiYun: { year: number; month: number; day: number };
  shunPai: boolean;
}

export interface FortuneOptions {
  isMangPai?: boolean;
  lateZiSect?: boolean;
}

export interface FortuneIndices {
  decade: number;
  year: number;
  month: number;
  day: number;
  hour: number;
}

/** A lunar date and time; a leap month is the negative of the month it follows. */
export interface LunarWallClock {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
}
