// Marriage matching: two people from the account's archive, saved free as a
// pair, then a paid compatibility report drawn under both charts.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteHehunRecords, generateHehunReport, getHehunReport, listHehunRecords, saveHehunRecord } from '../host/commands';
import type { HehunPersonInfoInput } from '../host/types';
import { Icon } from '../shared/Icon';
import type { RecordToolViewProps } from './HaomaView';
import {
  compactPillars,
  hehunInputKey,
  hehunPairInput,
  hehunPersonFromRecord,
  hehunSearchText,
  matchingEligible,
  matchingStartId,
  type HehunPairInput,
  type HehunRecord,
  type PairError,
} from './matchingModel';
import { nowIso } from './recordRules';
import { ReportContentRenderer } from './ReportContentRenderer';
import { chartPillars } from './toolPerson';
import { hasContent, matchingActionTexts, MatchingComposeEnd, matchingTexts, needsMatchingReport, SourceNotice } from './matchingParts';
import { ToolIntro, ToolRecordView } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';

const GLYPH = '合';

const TEXTS = matchingTexts('hehun', 'compatibility', 'newReading');

const COMMANDS = {
  list: (query: Record<string, unknown>, locale: string) => listHehunRecords({ locale, ...query }) as Promise<ToolRecordPage<HehunRecord> | undefined>,
  save: (input: HehunPairInput, locale: string) => saveHehunRecord({ input, locale }),
  generate: (recordId: number, locale: string) => generateHehunReport({ recordId, locale }),
  report: (recordId: number, locale: string) => getHehunReport({ recordId, locale }),
  remove: (ids: number[], locale: string) => deleteHehunRecords({ ids, locale }),
};

/** The four pillars of one chart, stems above branches; the day column is marked. */
export function HehunPillars({ chart }: { chart: string }) {
  const { t } = useTranslation();
  const labels = ['chart.pillar.year', 'chart.pillar.month', 'chart.pillar.day', 'chart.pillar.hour'];
  return (
    <div className="matching-pillars">
      {chartPillars(chart).map(([stem, branch], i) => (
        <div key={labels[i]} className="matching-pillar" data-day={i === 2 ? 'true' : undefined}>
          <small>{t(labels[i] ?? '')}</small>
          <strong>{stem}</strong>
          <strong>{branch}</strong>
        </div>
      ))}
    </div>
  );
}

/** The card of one person: gender glyph, label, name, chart and life palace. */
export function HehunPersonSnapshot({ label, person }: { label: string; person: HehunPersonInfoInput }) {
  const { t } = useTranslation();
  const female = person.gender === 'female';
  return (
    <article className="matching-person" data-gender={female ? 'female' : 'male'}>
      <header>
        <span className="matching-person-glyph" aria-hidden="true">
          {female ? '坤' : '乾'}
        </span>
        <div>
          <small>{label}</small>
          <strong>{person.nickname}</strong>
        </div>
        <span className="matching-gender">{t(female ? 'common:normal.female' : 'common:normal.male')}</span>
      </header>
      <HehunPillars chart={person.bazi} />
      <footer>
        <span>{t('lingji.compatibility.mingGong')}</span>
        <strong>{person.mingGong || '—'}</strong>
      </footer>
    </article>
  );
}

/** The saved pair on the source card: each position's label, name and chart as four pillars. */
export function HehunSourcePair({ record }: { record: Pick<HehunRecord, 'person1' | 'person2'> }) {
  const { t } = useTranslation();
  const side = (label: string, person: HehunPersonInfoInput) => (
    <div className="matching-source-person">
      <small>{label}</small>
      <strong>{person.nickname}</strong>
      <span className="matching-source-chart">{compactPillars(person.bazi)}</span>
    </div>
  );
  return (
    <div className="matching-source-pair">
      {side(t('hehun:person1'), record.person1)}
      <span className="matching-source-times" aria-hidden="true">
        ×
      </span>
      {side(t('hehun:person2'), record.person2)}
    </div>
  );
}

export default function HehunView(props: RecordToolViewProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const eligible = useMemo(() => matchingEligible(props.records, props.recordSource), [props.records, props.recordSource]);
  const selectedId = props.selectedRecord?.id ?? null;
  const startId = matchingStartId(eligible, selectedId);
  const [first, setFirst] = useState(startId);
  const [second, setSecond] = useState('');
  const [fieldError, setFieldError] = useState<PairError | null>(null);
  const tool = useToolRecords<HehunRecord, HehunPairInput>({
    commands: COMMANDS,
    texts: matchingActionTexts('hehun', 'compatibility'),
    priceField: 'defaultMiddleAnalysisPrice',
    defaultPrice: 200,
    notFoundCode: 'HEHUN_RECORD_NOT_FOUND',
    needsReport: needsMatchingReport,
    priceOnGenerate: false,
    searchText: hehunSearchText,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });

  // The choices follow the eligible list: a choice that left it resets the pair.
  const eligibleKey = eligible.map((record) => record.id).join('\n');
  const [seenKey, setSeenKey] = useState(eligibleKey);
  if (seenKey !== eligibleKey) {
    setSeenKey(eligibleKey);
    if (eligible.length > 0) {
      const ids = new Set(eligible.map((record) => record.id));
      if (!ids.has(first)) setFirst(startId);
      if (second !== '' && !ids.has(second)) setSecond('');
    }
  }

  const byId = (id: string) => props.records.find((record) => record.id === id) ?? null;
  const firstRecord = first ? byId(first) : null;
  const secondRecord = second ? byId(second) : null;
  const pair = hehunPairInput(firstRecord, secondRecord);
  const pairError = 'error' in pair ? pair.error : null;
  const person1 = hehunPersonFromRecord(firstRecord);
  const person2 = hehunPersonFromRecord(secondRecord);

  const prepare = (): PreparedSave<HehunRecord, HehunPairInput> | null => {
    const checked = hehunPairInput(firstRecord, secondRecord);
    if ('error' in checked) {
      setFieldError(checked.error);
      return null;
    }
    setFieldError(null);
    const input = checked.input;
    return {
      input,
      key: hehunInputKey(input),
      local: (id) => ({
        compatibilityType: '八字合婚',
        createdAt: nowIso(),
        estimatedEndTime: null,
        id,
        matchLevel: null,
        matchScore: null,
        matchType: 'archive',
        person1: { ...input.person1, baziId: input.person1.baziId ?? null },
        person2: { ...input.person2, baziId: input.person2.baziId ?? null },
        scoreAlgoVersion: null,
        status: 0,
        updatedAt: null,
      }),
    };
  };

  const choose = (position: 1 | 2, id: string) => {
    if (position === 1) setFirst(id);
    else setSecond(id);
    setFieldError(null);
    tool.setError('');
    tool.clearReuse();
  };

  const newReading = () => {
    tool.newReading();
    setFirst(startId);
    setSecond('');
    setFieldError(null);
  };

  const shownError = fieldError ?? (first && second ? pairError : null);

  const column = (position: 1 | 2) => {
    const id = position === 1 ? first : second;
    const person = position === 1 ? person1 : person2;
    const label = t(position === 1 ? 'hehun:person1' : 'hehun:person2');
    return (
      <div className="matching-column" data-position={position}>
        <label className="tool-field">
          <span>{label}</span>
          <select name={`person${position}`} value={id} disabled={eligible.length === 0} onChange={(event) => choose(position, event.target.value)}>
            <option value="">{t('hehun:notSelected')}</option>
            {eligible.map((record) => (
              <option key={record.id} value={record.id}>
                {`${record.name} · ${record.birthDate}`}
              </option>
            ))}
          </select>
        </label>
        {person ? (
          <HehunPersonSnapshot label={label} person={person} />
        ) : (
          <div className="matching-placeholder">
            <Icon name="records" />
            <span>{t(position === 1 ? 'lingji.compatibility.selectFirstProfile' : 'lingji.compatibility.selectSecondProfile')}</span>
          </div>
        )}
      </div>
    );
  };

  return (
    <ToolRecordView<HehunRecord>
      toolId="hehun"
      className="matching-workspace"
      glyph={GLYPH}
      headerMark={GLYPH}
      eyebrow={t('lingji.compatibility.eyebrow')}
      title={t('hehun:title')}
      description={t('lingji.compatibility.description')}
      signedOutDescription={t('lingji.compatibility.description')}
      signInTitle={t('lingji.compatibility.signInTitle')}
      signInDescription={t('lingji.compatibility.signInDescription')}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      reportType="hehun"
      dialogId="hehun-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newReading}
      onOpen={(record) => tool.open(record)}
      rowContent={(record) => (
        <>
          <span className="tool-history-title">{`${record.person1.nickname} × ${record.person2.nickname}`}</span>
          <small className="matching-row-pillars">{`${[...record.person1.bazi].slice(0, 4).join('')} · ${[...record.person2.bazi].slice(0, 4).join('')}`}</small>
        </>
      )}
      sourceLines={(record) => (
        <>
          <strong>{record.compatibilityType ?? ''}</strong>
          <HehunSourcePair record={record} />
          {record.matchScore != null || record.matchLevel ? (
            <dl className="matching-summary">
              {record.matchScore != null ? (
                <div>
                  <dt>{t('lingji.compatibility.matchScore')}</dt>
                  <dd>{`${Math.round(record.matchScore)} / 100`}</dd>
                </div>
              ) : null}
              {record.matchLevel ? (
                <div>
                  <dt>{t('lingji.compatibility.matchLevel')}</dt>
                  <dd>{record.matchLevel}</dd>
                </div>
              ) : null}
            </dl>
          ) : null}
        </>
      )}
      analysisHasReport
      analysis={(record) => {
        const content = hasContent(record.analysisResult) ? record.analysisResult : record.answerContent;
        if (record.status !== 2 || !hasContent(content)) return undefined;
        return (
          <div className="matching-report">
            <div className="matching-pair">
              <HehunPersonSnapshot label={t('hehun:person1')} person={record.person1} />
              <span className="matching-pair-glyph" aria-hidden="true">
                {GLYPH}
              </span>
              <HehunPersonSnapshot label={t('hehun:person2')} person={record.person2} />
            </div>
            <ReportContentRenderer content={content} reportType="hehun" />
          </div>
        );
      }}
      compose={
        <>
          <ToolIntro glyph={GLYPH} eyebrow={t('lingji.compatibility.composeEyebrow')} title={t('lingji.compatibility.composeTitle')} hint={t('lingji.compatibility.composeHint')} />
          <SourceNotice source={props.recordSource} group="compatibility" />
          <div className="matching-pair">
            {column(1)}
            <span className="matching-pair-glyph" aria-hidden="true">
              {GLYPH}
            </span>
            {column(2)}
          </div>
          <MatchingComposeEnd
            tool={tool}
            ns="hehun"
            group="compatibility"
            ready={pairError == null ? t('lingji.compatibility.pairReady') : null}
            formError={shownError ? t(shownError === 'sameProfile' ? 'lingji.compatibility.sameProfile' : 'lingji.compatibility.profileInvalid') : null}
            blocked={pairError != null}
            onSave={() => tool.save(prepare)}
            onGenerate={() => tool.generate(null, prepare)}
          />
        </>
      }
    />
  );
}
