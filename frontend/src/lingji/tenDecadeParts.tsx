// Pieces the peach-blossom and life K-line views share: the archive profile
// choice, the profile card, the four pillars and the ten-decade preview.
import { useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { LibrarySource } from '../bazi/records';
import type { ChartRecord } from '../bazi/engine/types';
import { Icon } from '../shared/Icon';
import { nowIso, type ToolRecordBase } from './recordRules';
import { chartPillars } from './toolPerson';
import type { DecadeEntry, KlineSaveInput } from './tenDecade';

/** The person and decades a peach-blossom or life K-line record carries. */
export interface TenDecadeRecord extends ToolRecordBase {
  baziId?: number | null;
  dayunList?: DecadeEntry[];
  personBazi: string[];
  personBirthTime?: string;
  personGender?: string;
  personMingGong?: string;
  personName: string;
}

/** The record shown for a reused save whose record is not loaded. */
export function tenDecadeLocalRecord(input: KlineSaveInput, id: number): TenDecadeRecord {
  return {
    baziId: input.personInfo.baziId ?? null,
    createdAt: nowIso(),
    dayunList: input.dayunList,
    id,
    personBazi: [...input.personInfo.bazi],
    personBirthTime: input.personInfo.birthTime,
    personGender: input.personInfo.gender,
    personMingGong: input.personInfo.mingGong,
    personName: input.personInfo.nickname,
    status: 0,
  };
}

/** A history row: the person's name and chart. */
export function PersonHistoryRow({ record }: { record: TenDecadeRecord }) {
  return (
    <>
      <span className="tool-history-title">{record.personName}</span>
      <span className="tool-history-sub">{(record.personBazi ?? []).join(' ')}</span>
    </>
  );
}

export interface ArchiveProps {
  records: ChartRecord[];
  recordSource: LibrarySource;
  selectedRecord: ChartRecord | null;
}

export interface EligibleProfile<I> {
  record: ChartRecord;
  input: I;
}

/** The records the builder accepts, only once they came from the service. */
export function eligibleProfiles<I>(records: readonly ChartRecord[], source: LibrarySource, build: (record: ChartRecord) => I | null): EligibleProfile<I>[] {
  if (source !== 'server') return [];
  return records.flatMap((record) => {
    const input = build(record);
    return input ? [{ record, input }] : [];
  });
}

/** The eligible records and the start value of the choice. */
export function useEligibleProfiles<I>(props: ArchiveProps, build: (record: ChartRecord) => I | null): { eligible: EligibleProfile<I>[]; initial: string } {
  const { records, recordSource, selectedRecord } = props;
  // The builder is a fixed module function of the view.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const eligible = useMemo(() => eligibleProfiles(records, recordSource, build), [records, recordSource]);
  return { eligible, initial: startProfile(eligible, selectedRecord) };
}

/** The selected record's id when it is eligible, else "". */
export function startProfile<I>(eligible: readonly EligibleProfile<I>[], selected: ChartRecord | null): string {
  return selected && eligible.some((entry) => entry.record.id === selected.id) ? selected.id : '';
}

export function FourPillars({ chart, labels }: { chart: string | readonly string[] | null | undefined; labels: readonly [string, string, string, string] }) {
  const { t } = useTranslation();
  return (
    <div className="tool-pillars">
      {chartPillars(chart).map(([stem, branch], i) => (
        <div key={labels[i]} className="tool-pillar" data-day={i === 2 ? 'true' : undefined}>
          <small>{t(labels[i] ?? '')}</small>
          <strong>{stem}</strong>
          <strong>{branch}</strong>
        </div>
      ))}
    </div>
  );
}

export function profileTag(record: ChartRecord): string {
  return record.isDefault ? 'lingji.romance.selfProfile' : 'lingji.romance.archiveProfile';
}

export function ProfileSelect<I>(props: {
  label: string;
  emptyLabel: string;
  eligible: readonly EligibleProfile<I>[];
  value: string;
  onChange: (id: string) => void;
}) {
  const { t } = useTranslation();
  return (
    <label className="tool-field">
      <span>{t(props.label)}</span>
      <select name="profile" value={props.value} disabled={props.eligible.length === 0} onChange={(event) => props.onChange(event.target.value)}>
        <option value="">{t(props.emptyLabel)}</option>
        {props.eligible.map(({ record }) => (
          <option key={record.id} value={record.id}>
            {record.name} · {t(profileTag(record))}
          </option>
        ))}
      </select>
    </label>
  );
}

export function ProfileCard(props: { record: ChartRecord; chart: string; mingGong: string; pillarLabels: readonly [string, string, string, string]; children?: ReactNode }) {
  const { t } = useTranslation();
  const { record } = props;
  return (
    <article className="tool-profile-card" data-profile={record.id}>
      <span className="tool-glyph">{record.gender === '女' ? '坤' : '乾'}</span>
      <div>
        <strong>{record.name}</strong>
        <p>
          {record.birthDate} · {props.mingGong}
        </p>
        <span className="tool-tag">{t(profileTag(record))}</span>
      </div>
      <FourPillars chart={props.chart} labels={props.pillarLabels} />
      {props.children}
    </article>
  );
}

export function DecadePreview(props: {
  decades: readonly DecadeEntry[];
  eyebrow: string;
  title: string;
  countKey: string;
  hint: string;
  label: (decade: DecadeEntry, index: number) => string;
  yearsLabel: string;
}) {
  const { t } = useTranslation();
  const year = new Date().getFullYear();
  return (
    <section className="tool-decades">
      <header>
        <small>{t(props.eyebrow)}</small>
        <h3>{t(props.title)}</h3>
        <span>{t(props.countKey, { count: props.decades.length })}</span>
      </header>
      <p>{t(props.hint)}</p>
      <ol>
        {props.decades.map((decade, i) => (
          <li key={decade.startYear} data-active={decade.startYear <= year && year <= decade.endYear ? 'true' : undefined}>
            <small>{props.label(decade, i)}</small>
            <strong>{decade.ganZhi || '—'}</strong>
            <span>
              {decade.startYear}—{decade.endYear}
            </span>
            <span>
              {decade.liuNianList.length} {t(props.yearsLabel)}
            </span>
          </li>
        ))}
      </ol>
    </section>
  );
}

export function SourceNote({ text }: { text: string }) {
  return (
    <p className="tool-source-note">
      <Icon name="cloud" size={14} />
      <span>{text}</span>
    </p>
  );
}
