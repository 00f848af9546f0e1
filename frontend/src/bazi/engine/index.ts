// Public API of the bazi engines. The luck (fortune) and lunar modules are
// separate chunks: reach them through loadFortuneModule / loadLunarModule.
export type {
  AccountBirthProfile,
  ChartRecord,
  ChartSettings,
  DecoratedPillarCell,
  DesktopBaziRecord,
  FortuneCell,
  FortuneIndices,
  FortuneLevel,
  FortuneModel,
  FortuneOptions,
  HiddenStem,
  LunarWallClock,
  PillarCell,
  PillarContext,
} from './types';

export {
  isValidTimeZone,
  instantToZonedWallClock,
  zonedWallClockToInstant,
  trueSolarWallClock,
  trueSolarInstant,
} from './time';

export {
  DEFAULT_TIME_ZONE,
  applyChartSettings,
  auxiliaryPillars,
  calculationWallClock,
  MISSING_TEXT,
  recordText,
  chartAtWallClock,
  displayBirthDate,
  eightCharAt,
  lunarDayLabel,
  ownChartRecord,
  pillarCells,
  toChartRecord,
} from './chart';
export type { EightChar } from './calendar';

export {
  BRANCHES,
  BRANCH_ELEMENTS,
  CLASH_BRANCH,
  GROWTH_STAGES,
  HIDDEN_STEMS,
  NA_YIN_TABLE,
  SEASON_STRENGTH_TABLE,
  SEXAGENARY_CYCLE,
  STEMS,
  STEM_ELEMENTS,
  elementOf,
  growthStageOf,
  naYinOf,
  seasonStrength,
  tenGodOf,
  voidBranchesOf,
} from './tables';
export type { Element, SeasonLabel, SeasonStrength } from './tables';
export { SHEN_SHA_TABLES, shenShaFor } from './shensha';
export type { ShenShaTables } from './shensha';
export { branchRelations, stemRelations } from './relations';
export { decoratePillar } from './decorate';

export {
  loadFortuneModule,
  loadLunarModule,
  loadedFortuneModule,
  loadedLunarModule,
  lunarBirthText,
  subscribeFortuneModule,
  subscribeLunarModule,
} from './modules';
export type { FortuneModule, LunarModule } from './modules';
