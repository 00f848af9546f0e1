// The report archive's catalogue of report kinds and the mapping of every
// kind's record into one list entry, free of React. Host replies are read
// defensively: a record without a usable id is dropped, any other odd field
// reads as absent.

export type ArchiveFamily = 'bazi' | 'ziwei' | 'lingji' | 'divination';

export type ArchiveLayer =
  | 'natal'
  | 'decadal'
  | 'annual'
  | 'monthly'
  | 'daily'
  | 'divination'
  | 'dream'
  | 'naming'
  | 'number'
  | 'romance'
  | 'compatibility'
  | 'partnership'
  | 'kline'
  | 'palm'
  | 'facial';

export interface ArchiveReportKind {
  family: ArchiveFamily;
  reportType: string;
  layer: ArchiveLayer;
  labelKey: string;
  glyph: string;
}

/** The nineteen kinds; their order is the order of loading, of the type list and of the fallback. */
export const ARCHIVE_REPORT_KINDS: readonly ArchiveReportKind[] = [
  { family: 'bazi', reportType: 'bazi_analysis', layer: 'natal', labelKey: 'baziReports.type.natal', glyph: '八' },
  { family: 'bazi', reportType: 'dayun_analysis', layer: 'decadal', labelKey: 'baziReports.type.dayun', glyph: '八' },
  { family: 'bazi', reportType: 'liunian_analysis', layer: 'annual', labelKey: 'baziReports.type.liunian', glyph: '八' },
  { family: 'bazi', reportType: 'liuyue_analysis', layer: 'monthly', labelKey: 'baziReports.type.liuyue', glyph: '八' },
  { family: 'bazi', reportType: 'liuri_analysis', layer: 'daily', labelKey: 'baziReports.type.liuri', glyph: '八' },
  { family: 'ziwei', reportType: 'ziwei_analysis', layer: 'natal', labelKey: 'ziwei:controls.natal', glyph: '紫' },
  { family: 'ziwei', reportType: 'ziwei_dayun_analysis', layer: 'decadal', labelKey: 'ziwei:controls.decadal', glyph: '紫' },
  { family: 'ziwei', reportType: 'ziwei_liunian_analysis', layer: 'annual', labelKey: 'ziwei:controls.annual', glyph: '紫' },
  { family: 'ziwei', reportType: 'ziwei_liuyue_analysis', layer: 'monthly', labelKey: 'ziwei:controls.monthly', glyph: '紫' },
  { family: 'divination', reportType: 'najia_liuyao', layer: 'divination', labelKey: 'workshop.cloud.reportTitle', glyph: '卦' },
  { family: 'lingji', reportType: 'jiemeng', layer: 'dream', labelKey: 'jiemeng:title', glyph: '梦' },
  { family: 'lingji', reportType: 'qiming', layer: 'naming', labelKey: 'qiming:title', glyph: '名' },
  { family: 'lingji', reportType: 'haoma', layer: 'number', labelKey: 'haoma:title', glyph: '数' },
  { family: 'lingji', reportType: 'taohua', layer: 'romance', labelKey: 'taohua:title', glyph: '缘' },
  { family: 'lingji', reportType: 'hehun', layer: 'compatibility', labelKey: 'hehun:title', glyph: '合' },
  { family: 'lingji', reportType: 'hehuo', layer: 'partnership', labelKey: 'hehuo:title', glyph: '财' },
  { family: 'lingji', reportType: 'kline', layer: 'kline', labelKey: 'kline:title', glyph: '势' },
  { family: 'lingji', reportType: 'palmistry', layer: 'palm', labelKey: 'biometric:palmistry.title', glyph: '掌' },
  { family: 'lingji', reportType: 'physiognomy', layer: 'facial', labelKey: 'biometric:physiognomy.title', glyph: '相' },
];

export const ARCHIVE_FAMILIES: readonly ArchiveFamily[] = ['bazi', 'ziwei', 'lingji', 'divination'];

const KIND_BY_TYPE = new Map(ARCHIVE_REPORT_KINDS.map((kind) => [kind.reportType, kind]));

export function isArchiveReportType(reportType: unknown): reportType is string {
  return typeof reportType === 'string' && KIND_BY_TYPE.has(reportType);
}

/** The kind of a report type; a type outside the catalogue reads as the first kind. */
export function archiveKind(reportType: string): ArchiveReportKind {
  return KIND_BY_TYPE.get(reportType) ?? ARCHIVE_REPORT_KINDS[0]!;
}

export function kindsOfFamily(family: ArchiveFamily | 'all'): readonly ArchiveReportKind[] {
  return family === 'all' ? ARCHIVE_REPORT_KINDS : ARCHIVE_REPORT_KINDS.filter((kind) => kind.family === family);
}

/** One list entry, whatever kind of record it came from. */
export interface ArchiveReportItem {
  baziId: number;
  baziName: string | null;
  createdAt: string | null;
  estimatedEndTime: string | null;
  family: ArchiveFamily;
  id: number;
  reportIndex: string;
  reportType: string;
  status: number;
  title: string | null;
}

/** Family, report type and id: one entry across merges, polls and progress. */
export function archiveItemKey(item: Pick<ArchiveReportItem, 'family' | 'reportType' | 'id'>): string {
  return `${item.family}:${item.reportType}:${item.id}`;
}

// ---- status ---------------------------------------------------------------

const isChartFamily = (family: ArchiveFamily) => family === 'bazi' || family === 'ziwei';
const isBiometric = (reportType: string) => reportType === 'palmistry' || reportType === 'physiognomy';

/** A finished report that can be opened. */
export function isArchiveCompleted(item: Pick<ArchiveReportItem, 'family' | 'reportType' | 'status'>): boolean {
  if (isBiometric(item.reportType)) return item.status === 2 || item.status === 3;
  return item.status === 2;
}

/** A report still being written, which the poll cycle follows. */
export function isArchiveGenerating(item: Pick<ArchiveReportItem, 'family' | 'reportType' | 'status'>): boolean {
  if (isChartFamily(item.family)) return item.status === 0 || item.status === 1;
  return item.status === 1;
}

export type ArchiveStatusTone = 'completed' | 'generating' | 'failed' | 'none';

/**
 * How an entry's status reads. Only −1 is a failure: a tool record at 0 has
 * no report yet and a cancelled palm or face reading (−2) did not fail.
 */
export function archiveStatusTone(item: Pick<ArchiveReportItem, 'family' | 'reportType' | 'status'>): ArchiveStatusTone {
  if (isArchiveCompleted(item)) return 'completed';
  if (isArchiveGenerating(item)) return 'generating';
  return item.status === -1 ? 'failed' : 'none';
}

// ---- defensive readers ------------------------------------------------------

type Fields = Record<string, unknown>;

export function asFields(value: unknown): Fields | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Fields) : null;
}

/** A trimmed text; anything else (or blank) is null. */
export function textOf(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const text = value.trim();
  return text === '' ? null : text;
}

function integerOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isSafeInteger(value) ? value : null;
}

function finiteOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

function textsOf(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.map(textOf).filter((text): text is string => text !== null);
}

const joined = (parts: readonly (string | null | undefined)[], separator: string) =>
  parts.filter((part): part is string => typeof part === 'string' && part !== '').join(separator);

/** A chart id: an integer of 0 or more (0 is the account's own chart), else nothing. */
function baziIdOf(value: unknown): number | null {
  const id = integerOf(value);
  return id !== null && id >= 0 ? id : null;
}

/** Names of a naming record as shown: personal names carry the surname unless they already start with it. */
export function qimingDisplayNames(record: Fields): string[] {
  const names = textsOf(record.selectedNames);
  const surname = textOf(record.surname);
  if (record.namingType !== 'personal' && record.namingType !== undefined) return names;
  if (!surname) return names;
  return names.map((name) => (name.startsWith(surname) ? name : `${surname}${name}`));
}

/** The short description of a naming record: industry, category, or nickname and surname. */
export function qimingRecordSummary(record: Fields): string {
  if (record.namingType === 'company') return textOf(record.industry) ?? '';
  if (record.namingType === 'product') return textOf(record.category) ?? '';
  return joined([textOf(record.nickname), textOf(record.surname)], ' · ');
}

interface Mapped {
  baziId: number;
  baziName: string | null;
  reportIndex: string;
  title: string | null;
}

function chartFields(record: Fields): Mapped {
  return {
    baziId: baziIdOf(record.baziId) ?? 0,
    baziName: textOf(record.baziName),
    reportIndex: textOf(record.reportIndex) ?? '',
    title: textOf(record.title),
  };
}

function personAt(record: Fields, key: string): Fields {
  const value = record[key];
  if (typeof value === 'string') {
    try {
      return asFields(JSON.parse(value)) ?? {};
    } catch {
      return {};
    }
  }
  return asFields(value) ?? {};
}

const charsOf = (value: unknown) => (typeof value === 'string' ? value.trim() : textsOf(value).join(''));

const MAPPERS: Readonly<Record<string, (record: Fields) => Mapped>> = {
  najia_liuyao: (r) => ({ baziId: 0, baziName: null, reportIndex: textOf(r.categoryName) ?? '', title: textOf(r.matter) }),
  jiemeng: (r) => ({ baziId: 0, baziName: null, reportIndex: '', title: textOf(r.dreamContent) }),
  qiming: (r) => ({
    baziId: baziIdOf(r.baziId) ?? 0,
    baziName: textOf(r.nickname),
    reportIndex: qimingRecordSummary(r),
    title: textOf(qimingDisplayNames(r).join(' · ')),
  }),
  haoma: (r) => ({
    baziId: baziIdOf(r.baziId) ?? 0,
    baziName: textOf(r.nickname),
    reportIndex: textOf(r.nickname) ?? '',
    title: textOf(textsOf(r.phoneNumbers).join(' · ')),
  }),
  taohua: (r) => ({
    baziId: baziIdOf(r.baziId) ?? 0,
    baziName: textOf(r.personName),
    reportIndex: textOf(r.userMessage) ?? charsOf(r.personBazi),
    title: textOf(r.personName),
  }),
  hehun: (r) => {
    const one = personAt(r, 'person1');
    const two = personAt(r, 'person2');
    const names = textOf(joined([textOf(one.nickname), textOf(two.nickname)], ' × '));
    return {
      baziId: baziIdOf(one.baziId) ?? baziIdOf(two.baziId) ?? 0,
      baziName: names,
      reportIndex: joined([charsOf(one.bazi), charsOf(two.bazi), textOf(r.matchLevel)], ' · '),
      title: names,
    };
  },
  hehuo: (r) => {
    const persons = (Array.isArray(r.persons) ? r.persons : []).map((p) => asFields(p) ?? {});
    const names = textOf(joined(persons.map((p) => textOf(p.nickname)), ' · '));
    const score = finiteOf(r.matchScore);
    return {
      baziId: persons.map((p) => baziIdOf(p.baziId)).find((id) => id !== null && id !== 0) ?? 0,
      baziName: names,
      reportIndex: joined([textOf(r.partnershipType), score === null ? null : `${Math.round(score)}/100`], ' · '),
      title: names,
    };
  },
  kline: (r) => ({
    baziId: baziIdOf(r.baziId) ?? 0,
    baziName: textOf(r.personName),
    reportIndex: charsOf(r.personBazi),
    title: textOf(r.personName),
  }),
  palmistry: biometricFields,
  physiognomy: biometricFields,
};

function biometricFields(r: Fields): Mapped {
  const snapshot = asFields(r.baziSnapshot) ?? {};
  return {
    baziId: baziIdOf(r.baziId) ?? 0,
    baziName: textOf(snapshot.name),
    reportIndex: textOf(r.userMessage) ?? textOf(snapshot.bazi) ?? '',
    title: textOf(snapshot.name),
  };
}

/**
 * One record of `reportType`'s list (or its report read) as a list entry, or
 * null when it has no positive integer id. Liuyao records without a creation
 * time date from their casting time.
 */
export function mapArchiveRecord(reportType: string, value: unknown): ArchiveReportItem | null {
  const record = asFields(value);
  if (!record) return null;
  const id = integerOf(record.id);
  if (id === null || id < 1) return null;
  const kind = archiveKind(reportType);
  const mapper = MAPPERS[kind.reportType] ?? chartFields;
  const createdAt = textOf(record.createdAt) ?? (kind.reportType === 'najia_liuyao' ? textOf(record.qikeTime) : null);
  return {
    ...mapper(record),
    createdAt,
    estimatedEndTime: textOf(record.estimatedEndTime),
    family: kind.family,
    id,
    reportType: kind.reportType,
    status: integerOf(record.status) ?? 0,
  };
}
