// The life K-line tool: an archive chart with its ten decades, saved free and
// turned by the service into a candle chart of a lifetime for a price.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteKlineRecords, generateKlineReport, getKlineReport, listKlineRecords, saveKlineRecord } from '../host/commands';
import type { DesktopKlineReportUpdate } from '../host/types';
import { Icon } from '../shared/Icon';
import { required } from './recordRules';
import { KlineReportDocument } from '../shared/KlineReportDocument';
import { buildKlineSaveInput, type KlineSaveInput } from './tenDecade';
import { DecadePreview, FourPillars, PersonHistoryRow, ProfileCard, ProfileSelect, SourceNote, tenDecadeLocalRecord, useEligibleProfiles, type ArchiveProps, type TenDecadeRecord } from './tenDecadeParts';
import { ErrorLine, ToolComposeFooter, ToolIntro, ToolRecordView, type ToolViewTexts } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';
import type { ToolViewProps } from './DreamView';

export type KlineRecord = TenDecadeRecord;

const PILLAR_LABELS = ['kline:pillars.year', 'kline:pillars.month', 'kline:pillars.day', 'kline:pillars.hour'] as const;
const FEATURES = ['kline:features.dayunKline', 'kline:features.ohlcData', 'kline:features.liunianAnalysis', 'kline:features.summary'];

const TEXTS: ToolViewTexts = {
  statusPrefix: 'kline:status.',
  cloudArchive: 'lingji.dream.cloudArchive',
  historyTitle: 'kline:history',
  newReading: 'lingji.kline.newReading',
  search: 'lingji.kline.search',
  statusFilter: 'lingji.dream.statusFilter',
  allStatuses: 'lingji.dream.allStatuses',
  startDate: 'lingji.dream.startDate',
  endDate: 'lingji.dream.endDate',
  selectedCount: 'lingji.dream.selectedCount',
  delete: 'lingji.dream.delete',
  loadingHistory: 'lingji.kline.loadingHistory',
  noMatch: 'lingji.kline.noMatch',
  emptyHistory: 'lingji.kline.emptyHistory',
  selectRecord: 'lingji.kline.selectRecord',
  loadMore: 'lingji.dream.loadMore',
  loadingMore: 'lingji.dream.loadingMore',
  backToCompose: 'lingji.dream.backToCompose',
  analysisEyebrow: 'lingji.kline.analysisEyebrow',
  resultTitle: 'kline:result',
  loadingReport: 'lingji.kline.loadingReport',
  savedTitle: 'lingji.kline.savedTitle',
  savedHint: 'lingji.kline.savedHint',
  generate: 'kline:startAnalysis',
  generating: 'kline:generating',
  estimatedAt: 'lingji.dream.estimatedAt',
  generatingHint: 'kline:estimatedTime',
  generateFailed: 'kline:generateFailed',
  failedHint: 'lingji.kline.failedHint',
  retry: 'lingji.dream.retry',
  confirmTitle: 'lingji.kline.confirmTitle',
  confirmDescription: 'lingji.kline.confirmDescription',
  insufficient: 'ziweiDesktop.insufficientCredits',
  cancel: 'common:normal.cancel',
  priceLoading: 'lingji.dream.priceLoading',
};

/** A report update merged into the record: content and time only when given, the status always. */
export function mergeKlineUpdate(record: KlineRecord, update: DesktopKlineReportUpdate): KlineRecord {
  return {
    ...record,
    answerContent: update.answerContent != null ? update.answerContent : record.answerContent,
    estimatedEndTime: update.estimatedEndTime != null ? update.estimatedEndTime : record.estimatedEndTime,
    status: update.status,
  };
}

/** The reuse key: the chart, the archive id and each decade's pillar and years. */
export function klineInputKey(input: KlineSaveInput): string {
  return JSON.stringify({
    bazi: input.personInfo.bazi,
    baziId: input.personInfo.baziId ?? null,
    dayun: input.dayunList.map((decade) => [decade.ganZhi, decade.startYear, decade.endYear]),
  });
}

function klineInput(record: Parameters<typeof buildKlineSaveInput>[0]): KlineSaveInput | null {
  const built = buildKlineSaveInput(record);
  return 'input' in built ? built.input : null;
}

function searchText(record: KlineRecord): string {
  return `${record.personName ?? ''} ${(record.personBazi ?? []).join('')} ${record.personBirthTime ?? ''}`;
}

export default function KlineView(props: ToolViewProps & ArchiveProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const { eligible, initial } = useEligibleProfiles(props, klineInput);
  const [chosen, setChosen] = useState('');
  // An empty or no longer eligible choice falls back to the start value.
  const profileId = chosen && eligible.some((entry) => entry.record.id === chosen) ? chosen : initial;
  const profile = eligible.find((entry) => entry.record.id === profileId) ?? null;
  const input = profile?.input ?? null;
  const [invalid, setInvalid] = useState(false);

  // The report answer is an update; it merges into the record the view holds.
  const held = useRef<{ history: KlineRecord[]; current: KlineRecord | null }>({ history: [], current: null });
  const commands = useMemo(
    () => ({
      list: (query: Record<string, unknown>, lang: string) => listKlineRecords({ locale: lang, ...query }) as Promise<ToolRecordPage<KlineRecord> | undefined>,
      save: (saveInput: KlineSaveInput, lang: string) => saveKlineRecord({ input: { ...saveInput }, locale: lang }) as Promise<KlineRecord | undefined>,
      generate: (recordId: number, lang: string) => generateKlineReport({ recordId, locale: lang }),
      report: async (recordId: number, lang: string) => {
        const update = await required(getKlineReport({ recordId, locale: lang }));
        const base =
          held.current.history.find((item) => item.id === recordId) ??
          (held.current.current?.id === recordId ? held.current.current : null) ??
          ({ id: recordId, createdAt: '', personBazi: [], personName: '', status: update.status } as KlineRecord);
        return mergeKlineUpdate(base, update);
      },
      remove: (ids: number[], lang: string) => deleteKlineRecords({ ids, locale: lang }),
    }),
    [],
  );

  const tool = useToolRecords<KlineRecord, KlineSaveInput>({
    commands,
    texts: {
      historyFailed: 'lingji.kline.historyLoadFailed',
      entitlementsFailed: 'lingji.dream.entitlementsFailed',
      saved: 'lingji.kline.savedSuccess',
      saveFailed: 'kline:saveFailed',
      generateFailed: 'kline:generateFailed',
      started: 'lingji.dream.generationStarted',
      reportFailed: 'lingji.kline.reportLoadFailed',
      deleteConfirm: 'lingji.kline.deleteConfirm',
      deleted: 'lingji.kline.deletedSuccess',
      deleteFailed: 'kline:deleteFailed',
    },
    priceField: 'klineAnalysisPrice',
    defaultPrice: 600,
    notFoundCode: 'KLINE_RECORD_NOT_FOUND',
    searchText,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });
  useLayoutEffect(() => {
    held.current = { history: tool.history as KlineRecord[], current: tool.current };
  });

  const prepare = (): PreparedSave<KlineRecord, KlineSaveInput> | null => {
    if (!input) {
      setInvalid(true);
      return null;
    }
    setInvalid(false);
    return { input, key: klineInputKey(input), local: (id) => tenDecadeLocalRecord(input, id) };
  };

  const newReading = () => {
    tool.newReading();
    setInvalid(false);
    setChosen('');
  };

  return (
    <ToolRecordView<KlineRecord>
      toolId="kline"
      className="kline-workspace"
      glyph="K"
      headerMark="K"
      eyebrow={t('lingji.kline.eyebrow')}
      title={t('kline:title')}
      description={t('lingji.kline.description')}
      signedOutDescription={t('lingji.kline.description')}
      signInTitle={t('lingji.kline.signInTitle')}
      signInDescription={t('lingji.kline.signInDescription')}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      reportType="kline"
      dialogId="kline-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newReading}
      onOpen={(record) => {
        setInvalid(false);
        tool.open(record);
      }}
      rowContent={(record) => <PersonHistoryRow record={record} />}
      sourceLines={(record) => (
        <>
          <small>{t('kline:selectBaziProfile')}</small>
          <strong>{record.personName}</strong>
          <FourPillars chart={record.personBazi} labels={PILLAR_LABELS} />
          {record.personMingGong ? (
            <p className="tool-source-line">
              {t('lingji.kline.mingGong')} {record.personMingGong}
            </p>
          ) : null}
          <p className="tool-source-line">
            {t('kline:dayunChart')} · {t('kline:profile.stepsDayun', { count: record.dayunList?.length ?? 0 })}
          </p>
        </>
      )}
      analysis={(record) => (record.answerContent != null && record.answerContent !== '' ? <KlineReportDocument content={record.answerContent} /> : null)}
      analysisHasReport
      compose={
        <>
          <ToolIntro glyph="K" eyebrow={t('lingji.kline.composeEyebrow')} title={t('lingji.kline.composeTitle')} hint={t('lingji.kline.composeHint')} />
          <section className="tool-form-card" data-step="01">
            <header>
              <span>01</span>
              <h3>{t('kline:selectBaziProfile')}</h3>
              <p>{t('lingji.kline.composeHint')}</p>
            </header>
            {props.recordSource !== 'server' ? <SourceNote text={t('lingji.kline.profileSourceRequired')} /> : null}
            <ProfileSelect
              label="kline:profile.selectProfile"
              emptyLabel="kline:emptyBazi"
              eligible={eligible}
              value={profile ? profileId : ''}
              onChange={(id) => {
                setChosen(id);
                setInvalid(false);
                tool.setError('');
                tool.clearReuse();
              }}
            />
            {profile && input ? (
              <ProfileCard record={profile.record} chart={input.personInfo.bazi} mingGong={input.personInfo.mingGong} pillarLabels={PILLAR_LABELS}>
                <p className="tool-ready">
                  <Icon name="check" size={14} />
                  <span>{t('lingji.kline.profileReady')}</span>
                </p>
              </ProfileCard>
            ) : null}
            {invalid ? <ErrorLine text={t('lingji.kline.invalidProfile')} className="tool-field-error" /> : null}
          </section>
          {input ? (
            <DecadePreview
              decades={input.dayunList}
              eyebrow="lingji.kline.profileReady"
              title="kline:dayunChart"
              countKey="kline:profile.stepsDayun"
              hint="lingji.kline.timelineHint"
              label={(decade, i) => (i === 0 ? '起运前' : `${decade.age} 岁`)}
              yearsLabel="kline:liunianDetail"
            />
          ) : null}
          <ol className="kline-features">
            {FEATURES.map((key, i) => (
              <li key={key}>
                <span>{String(i + 1).padStart(2, '0')}</span>
                {t(key)}
              </li>
            ))}
          </ol>
          <ToolComposeFooter
            tool={tool}
            disabled={input == null}
            generateIcon="reports"
            saveLabel="kline:save"
            savingLabel="lingji.dream.saving"
            generateLabel="kline:startAnalysis"
            generatingLabel="kline:processing"
            priceKey="ziweiDesktop.reportCost"
            priceLoadingKey="lingji.dream.priceLoading"
            onSave={() => tool.save(prepare)}
            onGenerate={() => tool.generate(null, prepare)}
            syncTitle={t('lingji.dream.syncTitle')}
            syncDescription={t('lingji.kline.syncDescription')}
          />
        </>
      }
    />
  );
}
