// Partnership matching: a team of two to nine partners from the account's
// archive, saved free, then a paid report drawn under the partner cards.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteHehuoRecords, generateHehuoReport, getHehuoReport, listHehuoRecords, saveHehuoRecord } from '../host/commands';
import type { HehuoPersonInfoInput } from '../host/types';
import { Icon } from '../shared/Icon';
import type { RecordToolViewProps } from './HaomaView';
import { HehunPillars } from './HehunView';
import {
  compactPillars,
  followRecords,
  hehuoInputKey,
  hehuoPersonFromRecord,
  hehuoSearchText,
  hehuoTeamInput,
  matchingEligible,
  matchingStartId,
  MAX_PARTNERS,
  MIN_PARTNERS,
  partnerColour,
  type HehuoRecord,
  type HehuoTeamInput,
  type TeamError,
} from './matchingModel';
import { nowIso } from './recordRules';
import { ReportContentRenderer } from './ReportContentRenderer';
import { hasContent, matchingActionTexts, MatchingComposeEnd, matchingTexts, needsMatchingReport, SourceNotice } from './matchingParts';
import { ToolIntro, ToolRecordView } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';

const TEXTS = matchingTexts('hehuo', 'partnership', 'newTeam');

const COMMANDS = {
  list: (query: Record<string, unknown>, locale: string) => listHehuoRecords({ locale, ...query }) as Promise<ToolRecordPage<HehuoRecord> | undefined>,
  save: (input: HehuoTeamInput, locale: string) => saveHehuoRecord({ input, locale }),
  generate: (recordId: number, locale: string) => generateHehuoReport({ recordId, locale }),
  report: (recordId: number, locale: string) => getHehuoReport({ recordId, locale }),
  remove: (ids: number[], locale: string) => deleteHehuoRecords({ ids, locale }),
};

function PartnerBadge({ index, nickname }: { index: number; nickname?: string }) {
  return (
    <span className="partner-badge" style={{ backgroundColor: partnerColour(index) }} aria-hidden="true">
      {nickname ? [...nickname][0] : String(index + 1)}
    </span>
  );
}

/** A partner of a saved team: compact (chart on one line) or full (the four pillars). */
export function PartnerCard({ person, index, full }: { person: HehuoPersonInfoInput; index: number; full: boolean }) {
  const { t } = useTranslation();
  return (
    <article className="partner-card" data-form={full ? 'full' : 'compact'}>
      <header>
        <PartnerBadge index={index} nickname={person.nickname} />
        <div>
          <small>{t('lingji.partnership.partnerNumber', { number: index + 1 })}</small>
          <strong>{person.nickname}</strong>
        </div>
        <span className="matching-gender">{t(person.gender === 'female' ? 'common:normal.female' : 'common:normal.male')}</span>
      </header>
      {full ? <HehunPillars chart={person.bazi} /> : <p className="partner-chart">{compactPillars(person.bazi)}</p>}
      <footer>
        <span>{t('lingji.partnership.mingGong')}</span>
        <strong>{person.mingGong || '—'}</strong>
      </footer>
    </article>
  );
}

export default function HehuoView(props: RecordToolViewProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const usable = useMemo(() => matchingEligible(props.records, props.recordSource), [props.records, props.recordSource]);
  const defaultId = matchingStartId(usable, props.selectedRecord?.id ?? null);
  const [slots, setSlots] = useState<string[]>(() => [defaultId, '']);
  const [formError, setFormError] = useState<TeamError | null>(null);
  const tool = useToolRecords<HehuoRecord, HehuoTeamInput>({
    commands: COMMANDS,
    texts: matchingActionTexts('hehuo', 'partnership'),
    priceField: 'defaultMiddleAnalysisPrice',
    defaultPrice: 200,
    notFoundCode: 'HEHUO_RECORD_NOT_FOUND',
    needsReport: needsMatchingReport,
    priceOnGenerate: false,
    searchText: hehuoSearchText,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });

  // Slots follow the usable records and the default record.
  const followKey = `${usable.map((record) => record.id).join('\n')}|${defaultId}`;
  const [seenKey, setSeenKey] = useState(followKey);
  if (seenKey !== followKey) {
    setSeenKey(followKey);
    const next = followRecords(slots, new Set(usable.map((record) => record.id)), defaultId);
    if (next.some((id, i) => id !== slots[i])) setSlots(next);
  }

  const recordOf = (id: string) => (id ? (props.records.find((record) => record.id === id) ?? null) : null);
  const slotRecords = slots.map(recordOf);
  const persons = slotRecords.map(hehuoPersonFromRecord);
  const team = hehuoTeamInput(slotRecords);
  const teamError = 'error' in team ? team.error : null;
  const readyCount = persons.filter(Boolean).length;
  const everyFilled = slots.every((id) => id !== '');
  const shownError = formError ?? (everyFilled ? teamError : null);

  const prepare = (): PreparedSave<HehuoRecord, HehuoTeamInput> | null => {
    const checked = hehuoTeamInput(slots.map(recordOf));
    if ('error' in checked) {
      setFormError(checked.error);
      return null;
    }
    setFormError(null);
    const input = checked.input;
    return {
      input,
      key: hehuoInputKey(input),
      local: (id) => ({
        createdAt: nowIso(),
        estimatedEndTime: null,
        id,
        matchScore: null,
        partnershipType: input.partnershipType,
        persons: input.persons.map((person) => ({ ...person, baziId: person.baziId ?? null, birthLocation: person.birthLocation ?? null, birthTimezone: person.birthTimezone ?? null })),
        status: 0,
        updatedAt: null,
        userMessage: null,
      }),
    };
  };

  const choose = (index: number, id: string) => {
    if (id && slots.some((held, i) => i !== index && held === id)) {
      setFormError('duplicateProfile');
      return;
    }
    setSlots(slots.map((held, i) => (i === index ? id : held)));
    setFormError(null);
    tool.setError('');
    tool.clearReuse();
  };

  const addSlot = () => {
    if (slots.length >= MAX_PARTNERS) return;
    setSlots([...slots, '']);
    setFormError(null);
    tool.clearReuse();
  };

  const removeSlot = (index: number) => {
    if (slots.length <= MIN_PARTNERS) return;
    setSlots(slots.filter((_, i) => i !== index));
    setFormError(null);
    tool.clearReuse();
  };

  const newTeam = () => {
    tool.newReading();
    setSlots([defaultId, '']);
    setFormError(null);
  };

  return (
    <ToolRecordView<HehuoRecord>
      toolId="hehuo"
      className="matching-workspace partnership-workspace"
      glyph={<Icon name="workspace" />}
      headerMark={<Icon name="workspace" />}
      eyebrow={t('lingji.partnership.eyebrow')}
      title={t('hehuo:title')}
      description={t('lingji.partnership.description')}
      signedOutDescription={t('lingji.partnership.description')}
      signInTitle={t('lingji.partnership.signInTitle')}
      signInDescription={t('lingji.partnership.signInDescription')}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      reportType="hehuo"
      dialogId="hehuo-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newTeam}
      onOpen={(record) => tool.open(record)}
      rowContent={(record) => (
        <>
          <span className="tool-history-title">{record.persons.map((person) => person.nickname).join(' · ')}</span>
          <small>
            {t('lingji.partnership.teamCount', { count: record.persons.length })}
            {record.matchScore != null ? ` · ${Math.round(record.matchScore)}/100` : ''}
          </small>
        </>
      )}
      sourceLines={(record) => (
        <>
          <strong>{record.partnershipType}</strong>
          <div className="partner-cards" data-form="compact">
            {record.persons.map((person, i) => (
              <PartnerCard key={`${i}-${person.nickname}`} person={person} index={i} full={false} />
            ))}
          </div>
          <dl className="matching-summary">
            <div>
              <dt>{t('lingji.partnership.teamCount', { count: record.persons.length })}</dt>
              <dd>{record.persons.length}</dd>
            </div>
            {record.matchScore != null ? (
              <div>
                <dt>{t('lingji.partnership.matchScore')}</dt>
                <dd>{`${Math.round(record.matchScore)}/100`}</dd>
              </div>
            ) : null}
          </dl>
        </>
      )}
      analysisHasReport
      analysis={(record) => {
        const content = hasContent(record.answerContent) ? record.answerContent : record.analysisResult;
        if (record.status !== 2 || !hasContent(content)) return undefined;
        return (
          <div className="matching-report">
            <div className="partner-cards" data-form="full">
              {record.persons.map((person, i) => (
                <PartnerCard key={`${i}-${person.nickname}`} person={person} index={i} full />
              ))}
            </div>
            <ReportContentRenderer content={content} reportType="hehuo" />
          </div>
        );
      }}
      compose={
        <>
          <ToolIntro glyph={<Icon name="workspace" />} eyebrow={t('lingji.partnership.composeEyebrow')} title={t('lingji.partnership.composeTitle')} hint={t('lingji.partnership.composeHint')} />
          <SourceNotice source={props.recordSource} group="partnership" />
          <div className="partner-bar">
            <strong className="partner-ready-count">{`${readyCount}/${slots.length}`}</strong>
            <span>{t('hehuo:compatibilityBanner')}</span>
            <span>{t('lingji.partnership.teamCount', { count: slots.length })}</span>
            <button type="button" className="partner-add" disabled={slots.length >= MAX_PARTNERS} onClick={addSlot}>
              <Icon name="plus" size={14} />
              <span>{t(slots.length >= MAX_PARTNERS ? 'lingji.partnership.maxReached' : 'lingji.partnership.addPartner')}</span>
            </button>
          </div>
          <div className="partner-slots">
            {slots.map((id, index) => {
              const person = persons[index];
              return (
                <article key={index} className="partner-slot" data-ready={person ? 'true' : undefined}>
                  <header>
                    <PartnerBadge index={index} nickname={person?.nickname} />
                    <div>
                      <small>{t('lingji.partnership.partnerNumber', { number: index + 1 })}</small>
                      <strong>{person?.nickname ?? t('hehuo:notSelected')}</strong>
                    </div>
                    {slots.length > MIN_PARTNERS ? (
                      <button type="button" className="partner-remove" aria-label={t('lingji.partnership.removePartner', { number: index + 1 })} onClick={() => removeSlot(index)}>
                        ×
                      </button>
                    ) : null}
                  </header>
                  <label className="tool-field">
                    <span>{t('lingji.partnership.selectProfile')}</span>
                    <select name={`partner-${index + 1}`} value={id} disabled={usable.length === 0} onChange={(event) => choose(index, event.target.value)}>
                      <option value="">{t('hehuo:notSelected')}</option>
                      {usable.map((record) => (
                        <option key={record.id} value={record.id} disabled={slots.some((held, i) => i !== index && held === record.id)}>
                          {`${record.name} · ${record.birthDate}`}
                        </option>
                      ))}
                    </select>
                  </label>
                  {person ? (
                    <>
                      <HehunPillars chart={person.bazi} />
                      <footer>
                        <span>{t('lingji.partnership.mingGong')}</span>
                        <strong>{person.mingGong}</strong>
                      </footer>
                    </>
                  ) : (
                    <p className="partner-empty">{t('hehuo:selectFromArchive')}</p>
                  )}
                </article>
              );
            })}
          </div>
          <MatchingComposeEnd
            tool={tool}
            ns="hehuo"
            group="partnership"
            ready={teamError == null ? t('lingji.partnership.teamReady', { count: slots.length }) : null}
            formError={shownError ? t(shownError === 'duplicateProfile' ? 'lingji.partnership.duplicateProfile' : 'lingji.partnership.profileInvalid') : null}
            blocked={teamError != null}
            onSave={() => tool.save(prepare)}
            onGenerate={() => tool.generate(null, prepare)}
          />
        </>
      }
    />
  );
}
