// Shapes that the chart canvas shares with the App, the inspector and the
// notes and reports panels.
import type { DecoratedPillarCell } from './engine';

/** The chart settings of the whole window. */
export interface BaziSettings {
  isMangPai: boolean;
  lateZiSect: boolean;
  reverseZhuOrder: boolean;
  showLiuShi: boolean;
  showShenSha: boolean;
  showTmsZhu: boolean;
  /** Not stored: follows the selected record's `isSouth` until changed. */
  forceSouthHemisphere: boolean;
}

export const DEFAULT_BAZI_SETTINGS: Readonly<BaziSettings> = Object.freeze({
  isMangPai: false,
  lateZiSect: false,
  reverseZhuOrder: false,
  showLiuShi: false,
  showShenSha: true,
  showTmsZhu: false,
  forceSouthHemisphere: false,
});

export type BaziChartTab = 'basic' | 'professional';

/** Where the shown record came from: "server", "loading", or anything else (demo). */
export type RecordSource = 'server' | 'loading' | 'empty' | (string & {});

export type CellInspectionKind =
  | 'tenGod'
  | 'stem'
  | 'branch'
  | 'hidden'
  | 'growth'
  | 'selfSeat'
  | 'melodicElement'
  | 'shenSha';

export type RelationInspectionKind = 'stemRelations' | 'branchRelations';

/** A selected cell of the pillar table. */
export interface CellInspection {
  key: string;
  kind: CellInspectionKind;
  label: string;
  pillar: DecoratedPillarCell;
  /** 0 to 3 natal year to hour, 4 + n for the n-th extra column. */
  pillarIndex: number;
  recordId: string;
  value: string;
}

/** The stem or branch relations under the table. */
export interface RelationInspection {
  key: string;
  kind: RelationInspectionKind;
  label: string;
  recordId: string;
  relations: string[];
}

export type Inspection = CellInspection | RelationInspection;

export type FortunePeriodLevel = 'dayun' | 'liunian' | 'liuyue' | 'liuri';

export interface FortunePeriod {
  level: FortunePeriodLevel;
  ganZhi: string;
  label: string;
  /** Date keys, YYYY-MM-DD. */
  startDate: string;
  endDate: string;
  dateTime: string;
}

/** The luck periods selected for one record. */
export interface FortuneContext {
  periods: FortunePeriod[];
  recordId: string;
}
