// The dream tool: write a dream down, save it free, confirm the price for a
// reading, follow it and read it; the saved dreams beside it.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteDreamRecords, generateDreamReport, getDreamReport, listDreamRecords, saveDreamRecord } from '../host/commands';
import { nowIso } from './recordRules';
import { checkDream, DREAM_MAX_UNITS, dreamErrorText, type DreamRecord } from './dreamModel';
import { ErrorLine, ToolComposeFooter, ToolIntro, ToolRecordView, type ToolViewTexts } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';
import { Icon } from '../shared/Icon';

export interface ToolViewProps {
  hasSession: boolean;
  locale: string;
  onBack: () => void;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

const TEXTS: ToolViewTexts = {
  statusPrefix: 'jiemeng:status.',
  cloudArchive: 'lingji.dream.cloudArchive',
  historyTitle: 'jiemeng:history',
  newReading: 'lingji.dream.newDream',
  search: 'lingji.dream.search',
  statusFilter: 'lingji.dream.statusFilter',
  allStatuses: 'lingji.dream.allStatuses',
  startDate: 'lingji.dream.startDate',
  endDate: 'lingji.dream.endDate',
  selectedCount: 'lingji.dream.selectedCount',
  delete: 'lingji.dream.delete',
  loadingHistory: 'lingji.dream.loadingHistory',
  noMatch: 'lingji.dream.noMatch',
  emptyHistory: 'lingji.dream.emptyHistory',
  selectRecord: 'lingji.dream.selectRecord',
  loadMore: 'lingji.dream.loadMore',
  loadingMore: 'lingji.dream.loadingMore',
  backToCompose: 'lingji.dream.backToCompose',
  analysisEyebrow: 'lingji.dream.analysisEyebrow',
  resultTitle: 'jiemeng:result',
  loadingReport: 'lingji.dream.loadingReport',
  savedTitle: 'lingji.dream.savedTitle',
  savedHint: 'lingji.dream.savedHint',
  generate: 'jiemeng:generate',
  generating: 'jiemeng:generating',
  estimatedAt: 'lingji.dream.estimatedAt',
  generatingHint: 'lingji.dream.generatingHint',
  generateFailed: 'jiemeng:generateFailed',
  failedHint: 'lingji.dream.failedHint',
  retry: 'lingji.dream.retry',
  confirmTitle: 'lingji.dream.confirmTitle',
  confirmDescription: 'lingji.dream.confirmDescription',
  insufficient: 'jiemeng:insufficientBalance',
  cancel: 'jiemeng:cancel',
  priceLoading: 'lingji.dream.priceLoading',
};

const COMMANDS = {
  list: (query: Record<string, unknown>, locale: string) => listDreamRecords({ locale, ...query }) as Promise<ToolRecordPage<DreamRecord> | undefined>,
  save: (input: { dreamContent: string; dreamDate: string }, locale: string) => saveDreamRecord({ input, locale }) as Promise<DreamRecord | undefined>,
  generate: (recordId: number, locale: string) => generateDreamReport({ recordId, locale }),
  report: (recordId: number, locale: string) => getDreamReport({ recordId, locale }) as Promise<DreamRecord | undefined>,
  remove: (ids: number[], locale: string) => deleteDreamRecords({ ids, locale }),
};

export default function DreamView(props: ToolViewProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const [text, setText] = useState('');
  const [fieldError, setFieldError] = useState('');
  const tool = useToolRecords<DreamRecord, { dreamContent: string; dreamDate: string }>({
    commands: COMMANDS,
    texts: {
      historyFailed: 'lingji.dream.historyLoadFailed',
      entitlementsFailed: 'lingji.dream.entitlementsFailed',
      saved: 'lingji.dream.savedSuccess',
      saveFailed: 'jiemeng:saveFailed',
      generateFailed: 'jiemeng:generateFailed',
      started: 'lingji.dream.generationStarted',
      reportFailed: 'lingji.dream.reportLoadFailed',
      deleteConfirm: 'lingji.dream.deleteConfirm',
      deleted: 'lingji.dream.deletedSuccess',
      deleteFailed: 'jiemeng:deleteFailed',
    },
    priceField: 'defaultMinAnalysisPrice',
    defaultPrice: 50,
    notFoundCode: 'DREAM_RECORD_NOT_FOUND',
    keepSavedCreatedAt: true,
    searchText: (record) => record.dreamContent,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });

  const prepare = (): PreparedSave<DreamRecord, { dreamContent: string; dreamDate: string }> | null => {
    const checked = checkDream(text);
    if (!checked.ok) {
      setFieldError(dreamErrorText(checked.error, t));
      return null;
    }
    setFieldError('');
    return {
      input: { dreamContent: checked.text, dreamDate: nowIso() },
      key: checked.text,
      local: (id) => ({ createdAt: nowIso(), dreamContent: checked.text, id, status: 0 }),
    };
  };

  const openRecord = (record: DreamRecord) =>
    tool.open(record, (opened) => {
      setText(opened.dreamContent);
      setFieldError('');
      tool.setReuse(opened.id, opened.dreamContent);
    });

  const newDream = () => {
    tool.newReading();
    setText('');
    setFieldError('');
  };

  return (
    <ToolRecordView<DreamRecord>
      toolId="jiemeng"
      className=""
      glyph="梦"
      headerMark={<Icon name="cloud" />}
      eyebrow={t('lingji.dream.eyebrow')}
      title={t('jiemeng:title')}
      description={t('lingji.dream.description')}
      signedOutDescription={t('jiemeng:description')}
      signInTitle={t('lingji.dream.signInTitle')}
      signInDescription={t('lingji.dream.signInDescription')}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      reportType="jiemeng"
      dialogId="dream-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newDream}
      onOpen={openRecord}
      rowContent={(record) => <span className="tool-history-title">{record.dreamContent}</span>}
      sourceLines={(record) => (
        <>
          <small>{t('lingji.dream.sourceDream')}</small>
          <p className="dream-source-text">{record.dreamContent}</p>
        </>
      )}
      compose={
        <>
          <ToolIntro glyph="梦" eyebrow={t('lingji.dream.composeEyebrow')} title={t('lingji.dream.composeTitle')} hint={t('lingji.dream.composeHint')} />
          <label className="tool-field">
            <span>{t('jiemeng:dreamContent')}</span>
            <textarea
              name="dream-content"
              autoFocus
              rows={8}
              maxLength={DREAM_MAX_UNITS}
              placeholder={t('jiemeng:dreamPlaceholder')}
              value={text}
              onChange={(event) => {
                setText(event.target.value);
                setFieldError('');
              }}
            />
          </label>
          <p className="tool-counter" data-over={text.length > DREAM_MAX_UNITS ? 'true' : undefined}>
            {text.length} / {DREAM_MAX_UNITS}
          </p>
          <ErrorLine text={fieldError} className="tool-field-error" />
          <ToolComposeFooter
            tool={tool}
            saveLabel="jiemeng:save"
            savingLabel="lingji.dream.saving"
            generateLabel="jiemeng:generate"
            generatingLabel="jiemeng:generating"
            priceKey="lingji.dream.price"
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
