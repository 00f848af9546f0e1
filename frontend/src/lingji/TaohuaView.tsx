// The peach-blossom tool: an archive chart with its ten decades and an
// optional question, saved free, read by the service for a price.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteTaohuaRecords, generateTaohuaReport, getTaohuaReport, listTaohuaRecords, saveTaohuaRecord } from '../host/commands';
import { ReportContentRenderer } from './ReportContentRenderer';
import { buildTenDecadeInput, QUESTION_LIMIT, type TenDecadeInput } from './tenDecade';
import { DecadePreview, FourPillars, PersonHistoryRow, ProfileCard, ProfileSelect, SourceNote, tenDecadeLocalRecord, useEligibleProfiles, type ArchiveProps, type TenDecadeRecord } from './tenDecadeParts';
import { ToolComposeFooter, ToolIntro, ToolRecordView, type ToolViewTexts } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';
import type { ToolViewProps } from './DreamView';

export interface TaohuaRecord extends TenDecadeRecord {
  userMessage?: string | null;
}

const PILLAR_LABELS = ['chart.pillar.year', 'chart.pillar.month', 'chart.pillar.day', 'chart.pillar.hour'] as const;

const TEXTS: ToolViewTexts = {
  statusPrefix: 'taohua:status.',
  cloudArchive: 'lingji.dream.cloudArchive',
  historyTitle: 'taohua:history',
  newReading: 'lingji.romance.newReading',
  search: 'lingji.romance.search',
  statusFilter: 'lingji.dream.statusFilter',
  allStatuses: 'lingji.dream.allStatuses',
  startDate: 'lingji.dream.startDate',
  endDate: 'lingji.dream.endDate',
  selectedCount: 'lingji.dream.selectedCount',
  delete: 'lingji.dream.delete',
  loadingHistory: 'lingji.romance.loadingHistory',
  noMatch: 'lingji.romance.noMatch',
  emptyHistory: 'lingji.romance.emptyHistory',
  selectRecord: 'lingji.romance.selectRecord',
  loadMore: 'lingji.dream.loadMore',
  loadingMore: 'lingji.dream.loadingMore',
  backToCompose: 'lingji.dream.backToCompose',
  analysisEyebrow: 'lingji.romance.analysisEyebrow',
  resultTitle: 'taohua:reportTitle',
  loadingReport: 'lingji.romance.loadingReport',
  savedTitle: 'lingji.romance.savedTitle',
  savedHint: 'lingji.romance.savedHint',
  generate: 'taohua:generate',
  generating: 'taohua:generating',
  estimatedAt: 'lingji.dream.estimatedAt',
  generatingHint: 'lingji.dream.generatingHint',
  generateFailed: 'taohua:generateFailed',
  failedHint: 'lingji.romance.failedHint',
  retry: 'lingji.dream.retry',
  confirmTitle: 'lingji.romance.confirmTitle',
  confirmDescription: 'lingji.romance.confirmDescription',
  insufficient: 'taohua:insufficientBalance',
  cancel: 'common:normal.cancel',
  priceLoading: 'lingji.dream.priceLoading',
};

const COMMANDS = {
  list: (query: Record<string, unknown>, locale: string) => listTaohuaRecords({ locale, ...query }) as Promise<ToolRecordPage<TaohuaRecord> | undefined>,
  save: (input: TenDecadeInput, locale: string) => saveTaohuaRecord({ input: { ...input }, locale }) as Promise<TaohuaRecord | undefined>,
  generate: (recordId: number, locale: string) => generateTaohuaReport({ recordId, locale }),
  report: (recordId: number, locale: string) => getTaohuaReport({ recordId, locale }) as Promise<TaohuaRecord | undefined>,
  remove: (ids: number[], locale: string) => deleteTaohuaRecords({ ids, locale }),
};

function taohuaInput(record: Parameters<typeof buildTenDecadeInput>[0]): TenDecadeInput | null {
  const built = buildTenDecadeInput(record);
  return 'input' in built ? built.input : null;
}

function searchText(record: TaohuaRecord): string {
  return `${record.personName ?? ''} ${(record.personBazi ?? []).join('')} ${record.userMessage ?? ''}`;
}

/** The reuse key: the chart, the archive id and the question. */
export function taohuaInputKey(input: TenDecadeInput): string {
  return JSON.stringify({ bazi: input.personInfo.bazi, baziId: input.personInfo.baziId ?? null, userMessage: input.userMessage ?? '' });
}

export default function TaohuaView(props: ToolViewProps & ArchiveProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const { eligible, initial } = useEligibleProfiles(props, taohuaInput);
  const [chosen, setChosen] = useState<string | null>(null);
  const profileId = chosen ?? initial;
  const [question, setQuestion] = useState('');
  const chosenRecord = eligible.find((entry) => entry.record.id === profileId)?.record ?? null;
  const built = chosenRecord ? buildTenDecadeInput(chosenRecord, question) : null;
  const input = built && 'input' in built ? built.input : null;

  const tool = useToolRecords<TaohuaRecord, TenDecadeInput>({
    commands: COMMANDS,
    texts: {
      historyFailed: 'lingji.romance.historyLoadFailed',
      entitlementsFailed: 'lingji.dream.entitlementsFailed',
      saved: 'lingji.romance.savedSuccess',
      saveFailed: 'taohua:saveFailed',
      generateFailed: 'taohua:generateFailed',
      started: 'lingji.dream.generationStarted',
      reportFailed: 'lingji.romance.reportLoadFailed',
      deleteConfirm: 'lingji.romance.deleteConfirm',
      deleted: 'lingji.romance.deletedSuccess',
      deleteFailed: 'taohua:deleteFailed',
    },
    priceField: 'defaultMiddleAnalysisPrice',
    defaultPrice: 200,
    notFoundCode: 'TAOHUA_RECORD_NOT_FOUND',
    searchText,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });

  const prepare = (): PreparedSave<TaohuaRecord, TenDecadeInput> | null =>
    input ? { input, key: taohuaInputKey(input), local: (id) => ({ ...tenDecadeLocalRecord(input, id), userMessage: input.userMessage ?? null }) } : null;

  const newReading = () => {
    tool.newReading();
    setChosen(null);
    setQuestion('');
  };

  const report = (record: TaohuaRecord) => {
    const content = record.answerContent ?? record.analysisResult;
    return content == null || content === '' ? null : <ReportContentRenderer content={content} reportType="taohua" />;
  };

  return (
    <ToolRecordView<TaohuaRecord>
      toolId="taohua"
      className="taohua-workspace"
      glyph="缘"
      headerMark="缘"
      eyebrow={t('lingji.romance.eyebrow')}
      title={t('taohua:title')}
      description={t('lingji.romance.description')}
      signedOutDescription={t('taohua:description')}
      signInTitle={t('lingji.romance.signInTitle')}
      signInDescription={t('lingji.romance.signInDescription')}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      reportType="taohua"
      dialogId="taohua-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newReading}
      onOpen={(record) => tool.open(record)}
      rowContent={(record) => <PersonHistoryRow record={record} />}
      sourceLines={(record) => (
        <>
          <small>{t('taohua:person')}</small>
          <strong>{record.personName}</strong>
          <FourPillars chart={record.personBazi} labels={PILLAR_LABELS} />
          {record.personMingGong ? (
            <p className="tool-source-line">
              {t('lingji.romance.mingGong')} {record.personMingGong}
            </p>
          ) : null}
          {record.userMessage ? (
            <p className="tool-source-line">
              {t('lingji.romance.questionLabel')} {record.userMessage}
            </p>
          ) : null}
        </>
      )}
      analysis={report}
      analysisHasReport
      compose={
        <>
          <ToolIntro glyph="缘" eyebrow={t('lingji.romance.composeEyebrow')} title={t('lingji.romance.composeTitle')} hint={t('lingji.romance.composeHint')} />
          <section className="tool-form-card" data-step="01">
            <header>
              <span>01</span>
              <h3>{t('taohua:person')}</h3>
              <p>{t('lingji.romance.profileHint')}</p>
            </header>
            {props.recordSource !== 'server' ? <SourceNote text={t('lingji.romance.profileSourceRequired')} /> : null}
            <ProfileSelect
              label="taohua:selectProfile"
              emptyLabel="taohua:notSelected"
              eligible={eligible}
              value={chosenRecord ? profileId : ''}
              onChange={(id) => {
                setChosen(id);
                tool.setError('');
                tool.clearReuse();
              }}
            />
            {chosenRecord && input ? (
              <ProfileCard record={chosenRecord} chart={input.personInfo.bazi} mingGong={input.personInfo.mingGong} pillarLabels={PILLAR_LABELS} />
            ) : null}
          </section>
          <section className="tool-form-card" data-step="02">
            <header>
              <span>02</span>
              <h3>{t('lingji.romance.questionLabel')}</h3>
              <p>{t('lingji.romance.questionHint')}</p>
              <span className="tool-counter" data-over={question.trim().length > QUESTION_LIMIT ? 'true' : undefined}>
                {question.length} / {QUESTION_LIMIT}
              </span>
            </header>
            <textarea
              name="question"
              aria-label={t('lingji.romance.questionLabel')}
              rows={3}
              maxLength={QUESTION_LIMIT + 1}
              placeholder={t('lingji.romance.questionPlaceholder')}
              value={question}
              onChange={(event) => {
                setQuestion(event.target.value);
                tool.clearReuse();
              }}
            />
          </section>
          {input ? (
            <DecadePreview
              decades={input.dayunList}
              eyebrow="lingji.romance.contextEyebrow"
              title="lingji.romance.timelineTitle"
              countKey="lingji.romance.timelineCount"
              hint="lingji.romance.timelineHint"
              label={(decade, i) => (i === 0 ? t('lingji.romance.beforeLuck') : `${decade.age} ${t('lingji.romance.ageUnit')}`)}
              yearsLabel="lingji.romance.years"
            />
          ) : null}
          <ToolComposeFooter
            tool={tool}
            disabled={input == null}
            saveLabel="taohua:save"
            savingLabel="lingji.dream.saving"
            generateLabel="taohua:generate"
            generatingLabel="taohua:generating"
            priceKey="ziweiDesktop.reportCost"
            priceLoadingKey="lingji.dream.priceLoading"
            onSave={() => tool.save(prepare)}
            onGenerate={() => tool.generate(null, prepare)}
            syncTitle={t('lingji.dream.syncTitle')}
            syncDescription={t('lingji.romance.syncDescription')}
          />
        </>
      }
    />
  );
}
