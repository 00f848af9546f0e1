// The lucky-number tool: up to three numbers and an optional person from the
// archive, saved free, then a paid report with score cards per number.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChartRecord } from '../bazi/engine/types';
import { deleteHaomaRecords, generateHaomaReport, getHaomaReport, listHaomaRecords, saveHaomaRecord } from '../host/commands';
import type { LibrarySource } from '../bazi/records';
import { Icon } from '../shared/Icon';
import type { ToolViewProps } from './DreamView';
import { addNumberError, checkHaomaSave, eligibleProfiles, haomaKey, MAX_NUMBERS, NUMBER_ERROR_KEYS, readNumberAnalysis, type HaomaInput, type HaomaRecord, type NumberError } from './haomaModel';
import { NumberAnalysisView } from './NumberAnalysisView';
import { nowIso } from './recordRules';
import { chartPillars, toolPerson } from './toolPerson';
import { ErrorLine, ToolComposeFooter, ToolIntro, ToolRecordView, type ToolViewTexts } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';

export interface RecordToolViewProps extends ToolViewProps {
  records: ChartRecord[];
  recordSource: LibrarySource;
  selectedRecord: ChartRecord | null;
}

const TEXTS: ToolViewTexts = {
  statusPrefix: 'haoma:status.',
  cloudArchive: 'lingji.dream.cloudArchive',
  historyTitle: 'haoma:history',
  newReading: 'lingji.number.newReading',
  search: 'lingji.number.search',
  statusFilter: 'lingji.dream.statusFilter',
  allStatuses: 'lingji.dream.allStatuses',
  startDate: 'lingji.dream.startDate',
  endDate: 'lingji.dream.endDate',
  selectedCount: 'lingji.dream.selectedCount',
  delete: 'lingji.dream.delete',
  loadingHistory: 'lingji.number.loadingHistory',
  noMatch: 'lingji.dream.noMatch',
  emptyHistory: 'lingji.number.emptyHistory',
  selectRecord: 'lingji.number.selectRecord',
  loadMore: 'lingji.dream.loadMore',
  loadingMore: 'lingji.dream.loadingMore',
  backToCompose: 'lingji.dream.backToCompose',
  analysisEyebrow: 'lingji.number.analysisEyebrow',
  resultTitle: 'haoma:result',
  loadingReport: 'lingji.number.loadingReport',
  savedTitle: 'lingji.number.savedTitle',
  savedHint: 'lingji.number.savedHint',
  generate: 'haoma:generate',
  generating: 'haoma:generating',
  estimatedAt: 'lingji.dream.estimatedAt',
  generatingHint: 'lingji.dream.generatingHint',
  generateFailed: 'haoma:generateFailed',
  failedHint: 'lingji.number.failedHint',
  retry: 'lingji.dream.retry',
  confirmTitle: 'lingji.number.confirmTitle',
  confirmDescription: 'lingji.number.confirmDescription',
  insufficient: 'jiemeng:insufficientBalance',
  cancel: 'common:normal.cancel',
  priceLoading: 'lingji.dream.priceLoading',
};

const COMMANDS = {
  list: (query: Record<string, unknown>, locale: string) => listHaomaRecords({ locale, ...query }) as Promise<ToolRecordPage<HaomaRecord> | undefined>,
  save: (input: HaomaInput, locale: string) => saveHaomaRecord({ input, locale }) as Promise<HaomaRecord | undefined>,
  generate: (recordId: number, locale: string) => generateHaomaReport({ recordId, locale }),
  report: (recordId: number, locale: string) => getHaomaReport({ recordId, locale }) as Promise<HaomaRecord | undefined>,
  remove: (ids: number[], locale: string) => deleteHaomaRecords({ ids, locale }),
};

function startProfile(selected: ChartRecord | null, source: LibrarySource): string {
  if (source !== 'server' || !selected || !(typeof selected.serverId === 'number' && selected.serverId > 0) || !toolPerson(selected)) return '';
  return selected.id;
}

export default function HaomaView(props: RecordToolViewProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const [numbers, setNumbers] = useState<string[]>([]);
  const [typed, setTyped] = useState('');
  const [chosen, setChosen] = useState(() => startProfile(props.selectedRecord, props.recordSource));
  const [fieldError, setFieldError] = useState<NumberError | null>(null);
  const eligible = useMemo(() => eligibleProfiles(props.records, props.recordSource), [props.records, props.recordSource]);
  const tool = useToolRecords<HaomaRecord, HaomaInput>({
    commands: COMMANDS,
    texts: {
      historyFailed: 'lingji.number.historyLoadFailed',
      entitlementsFailed: 'lingji.dream.entitlementsFailed',
      saved: 'lingji.number.savedSuccess',
      saveFailed: 'haoma:saveFailed',
      generateFailed: 'haoma:generateFailed',
      started: 'lingji.dream.generationStarted',
      reportFailed: 'lingji.number.reportLoadFailed',
      deleteConfirm: 'lingji.number.deleteConfirm',
      deleted: 'lingji.number.deletedSuccess',
      deleteFailed: 'haoma:deleteFailed',
    },
    priceField: 'defaultLowAnalysisPrice',
    defaultPrice: 100,
    notFoundCode: 'HAOMA_RECORD_NOT_FOUND',
    searchText: (record) => `${record.phoneNumbers.join(' ')} ${record.nickname ?? ''}`,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });

  const prepare = (): PreparedSave<HaomaRecord, HaomaInput> | null => {
    const checked = checkHaomaSave(numbers, chosen, eligible);
    if (!checked.ok) {
      setFieldError(checked.error);
      return null;
    }
    setFieldError(null);
    const input = checked.input;
    return {
      input,
      key: haomaKey(input.personInfo?.baziId, input.phoneNumbers),
      local: (id) => ({ createdAt: nowIso(), id, nickname: input.personInfo?.nickname ?? null, phoneNumbers: input.phoneNumbers, status: 0 }),
    };
  };

  const addNumber = () => {
    const error = addNumberError(numbers, typed);
    if (error === 'ignore') return;
    if (error) {
      setFieldError(error);
      return;
    }
    setNumbers([...numbers, typed.trim()]);
    setTyped('');
    setFieldError(null);
    tool.clearReuse();
  };

  const openRecord = (record: HaomaRecord) =>
    tool.open(record, (opened) => {
      setNumbers([...opened.phoneNumbers]);
      setChosen('');
      setFieldError(null);
      tool.setReuse(opened.id, haomaKey(opened.baziId, opened.phoneNumbers));
    });

  const newReading = () => {
    tool.newReading();
    setNumbers([]);
    setTyped('');
    setFieldError(null);
    setChosen(startProfile(props.selectedRecord, props.recordSource));
  };

  const chosenRecord = eligible.find((record) => record.id === chosen) ?? null;
  const chosenPerson = chosenRecord ? toolPerson(chosenRecord) : null;
  const numberError = fieldError && fieldError !== 'invalidProfile' ? t(NUMBER_ERROR_KEYS[fieldError]) : '';
  return (
    <ToolRecordView<HaomaRecord>
      toolId="haoma"
      className="haoma-workspace"
      glyph="数"
      headerMark="数"
      eyebrow={t('lingji.number.eyebrow')}
      title={t('haoma:title')}
      description={t('lingji.number.description')}
      signedOutDescription={t('haoma:description')}
      signInTitle={t('lingji.number.signInTitle')}
      signInDescription={t('lingji.number.signInDescription')}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      reportType="haoma"
      dialogId="haoma-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newReading}
      onOpen={openRecord}
      rowContent={(record) => (
        <>
          <span className="tool-history-title">{record.phoneNumbers.length ? record.phoneNumbers.join(' · ') : t('haoma:unknownNumber')}</span>
          {record.nickname ? <span className="tool-history-sub">{record.nickname}</span> : null}
        </>
      )}
      analysis={(record) => {
        const analysis = readNumberAnalysis(record.analysisResult);
        return record.status === 2 && analysis.numbers.length > 0 ? <NumberAnalysisView analysis={analysis} /> : undefined;
      }}
      sourceLines={(record) => (
        <>
          <small>{t('haoma:phoneNumber')}</small>
          <p className="dream-source-text">{record.phoneNumbers.join(' · ')}</p>
          {record.nickname ? (
            <p>
              <small>{t('haoma:profile')}</small> {record.nickname}
            </p>
          ) : null}
          {record.baziInfo ? (
            <p>
              <small>{t('haoma:bazi')}</small> {record.baziInfo}
            </p>
          ) : null}
        </>
      )}
      compose={
        <>
          <ToolIntro glyph="数" eyebrow={t('lingji.number.composeEyebrow')} title={t('lingji.number.composeTitle')} hint={t('lingji.number.composeHint')} />
          <section className="tool-card" data-card="numbers">
            <header>
              <span className="tool-step">01</span>
              <h3>{t('haoma:phoneNumber')}</h3>
              <span className="tool-count">
                {numbers.length} / {MAX_NUMBERS}
              </span>
            </header>
            <p className="tool-hint">{t('lingji.number.numberHint')}</p>
            <ul className="number-chips">
              {numbers.map((number) => (
                <li key={number}>
                  <span>#</span>
                  <strong>{number}</strong>
                  <button
                    type="button"
                    aria-label={t('haoma:removeNumber')}
                    onClick={() => {
                      setNumbers(numbers.filter((item) => item !== number));
                      tool.clearReuse();
                    }}
                  >
                    ×
                  </button>
                </li>
              ))}
            </ul>
            {numbers.length < MAX_NUMBERS ? (
              <div className="tool-inline-field">
                <input
                  type="tel"
                  name="phone-number"
                  autoFocus
                  maxLength={40}
                  placeholder={t('haoma:phoneNumberPlaceholder')}
                  value={typed}
                  onChange={(event) => {
                    setTyped(event.target.value);
                    setFieldError(null);
                  }}
                  onKeyDown={(event) => {
                    if (event.key !== 'Enter') return;
                    event.preventDefault();
                    addNumber();
                  }}
                />
                <button type="button" className="tool-add-number" disabled={!typed.trim()} onClick={addNumber}>
                  {t('haoma:addPhoneNumber')}
                </button>
              </div>
            ) : null}
            <ErrorLine text={numberError} className="tool-field-error" />
          </section>
          <section className="tool-card" data-card="profile">
            <header>
              <span className="tool-step">02</span>
              <h3>{t('haoma:baziInfo')}</h3>
              <span className="tool-count">{t('lingji.number.optional')}</span>
            </header>
            <p className="tool-hint">{t('haoma:baziHint')}</p>
            {props.recordSource !== 'server' ? (
              <p className="tool-note">
                <Icon name="cloud" size={14} />
                {t('lingji.number.profileSourceRequired')}
              </p>
            ) : null}
            <label className="tool-field">
              <span>{t('haoma:profile')}</span>
              <select
                name="profile"
                disabled={eligible.length === 0}
                value={chosen}
                onChange={(event) => {
                  setChosen(event.target.value);
                  setFieldError(null);
                  tool.clearReuse();
                }}
              >
                <option value="">{t('lingji.number.noProfile')}</option>
                {eligible.map((record) => (
                  <option key={record.id} value={record.id}>
                    {record.name}
                  </option>
                ))}
              </select>
            </label>
            {chosenRecord && chosenPerson ? (
              <div className="tool-profile-card">
                <strong>{chosenRecord.name}</strong>
                <span>{t(chosenPerson.gender === 'female' ? 'lingji.chenggu.female' : 'lingji.chenggu.male')}</span>
                <span>{chosenRecord.birthDate}</span>
                <span className="tool-badge">{t('lingji.number.profileApplied')}</span>
                <PillarRow chart={chosenPerson.bazi} />
              </div>
            ) : null}
            <ErrorLine text={fieldError === 'invalidProfile' ? t(NUMBER_ERROR_KEYS.invalidProfile) : ''} className="tool-field-error" />
          </section>
          <ToolComposeFooter
            tool={tool}
            saveLabel="haoma:save"
            savingLabel="lingji.dream.saving"
            generateLabel="haoma:generate"
            generatingLabel="haoma:generating"
            priceKey="haoma:costs"
            priceLoadingKey="lingji.dream.priceLoading"
            onSave={() => tool.save(prepare)}
            onGenerate={() => tool.generate(null, prepare)}
            syncTitle={t('lingji.dream.syncTitle')}
            syncDescription={t('lingji.dream.syncDescription')}
          />
        </>
      }
    />
  );
}

export function PillarRow({ chart }: { chart: string | readonly string[] | null | undefined }) {
  const { t } = useTranslation();
  const labels = ['chart.pillar.year', 'chart.pillar.month', 'chart.pillar.day', 'chart.pillar.hour'];
  return (
    <div className="tool-pillars">
      {chartPillars(chart).map(([stem, branch], i) => (
        <div key={labels[i]} className="tool-pillar" data-day={i === 2 ? 'true' : undefined}>
          <small>{t(labels[i]!)}</small>
          <span>{stem}</span>
          <span>{branch}</span>
        </div>
      ))}
    </div>
  );
}
