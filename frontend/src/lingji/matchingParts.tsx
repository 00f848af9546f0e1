// What the marriage and partnership views share: their text keys, which
// differ only by namespace and group, and the end of their compose panel.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { LibrarySource } from '../bazi/records';
import { Icon } from '../shared/Icon';
import { ErrorLine, SyncNote, ToolActions, type ToolViewTexts } from './ToolViewParts';
import type { ToolActionTexts, ToolRecordsState } from './useToolRecords';

type Namespace = 'hehun' | 'hehuo';
type Group = 'compatibility' | 'partnership';

/** The shared parts' texts of one matching view. */
export function matchingTexts(ns: Namespace, group: Group, newReading: string): ToolViewTexts {
  const own = (key: string) => `lingji.${group}.${key}`;
  return {
    statusPrefix: `${ns}:status.`,
    cloudArchive: 'lingji.dream.cloudArchive',
    historyTitle: `${ns}:history`,
    newReading: own(newReading),
    search: own('search'),
    statusFilter: 'lingji.dream.statusFilter',
    allStatuses: 'lingji.dream.allStatuses',
    startDate: 'lingji.dream.startDate',
    endDate: 'lingji.dream.endDate',
    selectedCount: 'lingji.dream.selectedCount',
    delete: 'lingji.dream.delete',
    loadingHistory: own('loadingHistory'),
    noMatch: own('noMatch'),
    emptyHistory: own('emptyHistory'),
    selectRecord: own('selectRecord'),
    loadMore: 'lingji.dream.loadMore',
    loadingMore: 'lingji.dream.loadingMore',
    backToCompose: 'lingji.dream.backToCompose',
    analysisEyebrow: own('analysisEyebrow'),
    resultTitle: `${ns}:reportTitle`,
    loadingReport: own('loadingReport'),
    savedTitle: own('savedTitle'),
    savedHint: own('savedHint'),
    generate: `${ns}:generate`,
    generating: `${ns}:generating`,
    estimatedAt: 'lingji.dream.estimatedAt',
    generatingHint: 'lingji.dream.generatingHint',
    generateFailed: `${ns}:generateFailed`,
    failedHint: own('failedHint'),
    retry: 'lingji.dream.retry',
    confirmTitle: own('confirmTitle'),
    confirmDescription: own('confirmDescription'),
    insufficient: `${ns}:insufficientBalance`,
    cancel: 'common:normal.cancel',
    priceLoading: 'lingji.dream.priceLoading',
  };
}

/** The action texts of one matching view; a confirmed report shows no notice. */
export function matchingActionTexts(ns: Namespace, group: Group): ToolActionTexts {
  return {
    historyFailed: `lingji.${group}.historyLoadFailed`,
    entitlementsFailed: 'lingji.dream.entitlementsFailed',
    saved: `lingji.${group}.savedSuccess`,
    saveFailed: `${ns}:saveFailed`,
    generateFailed: `${ns}:generateFailed`,
    started: null,
    reportFailed: `lingji.${group}.reportLoadFailed`,
    deleteConfirm: `lingji.${group}.deleteConfirm`,
    deleted: `lingji.${group}.deletedSuccess`,
    deleteFailed: `${ns}:deleteFailed`,
  };
}

export const hasContent = (value: unknown) => value != null && value !== '';

/** A saved record at status 2 without any report needs it fetched when opened. */
export const needsMatchingReport = (record: { status: number; analysisResult?: unknown; answerContent?: unknown }) =>
  record.status === 2 && !hasContent(record.analysisResult) && !hasContent(record.answerContent);

/** The source notice above the subjects. */
export function SourceNotice({ source, group }: { source: LibrarySource; group: Group }) {
  const { t } = useTranslation();
  if (source === 'server') return null;
  return (
    <p className="tool-notice">
      <Icon name="cloud" size={14} />
      <span>{t(`lingji.${group}.profileSourceRequired`)}</span>
    </p>
  );
}

/** The compose panel's end: ready line, form error, error line, actions and the sync note. */
export function MatchingComposeEnd(props: {
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  tool: ToolRecordsState<any, any>;
  ns: Namespace;
  group: Group;
  ready: ReactNode;
  formError: string | null;
  blocked: boolean;
  onSave: () => void;
  onGenerate: () => void;
}) {
  const { t } = useTranslation();
  return (
    <>
      {props.ready ? (
        <p className="matching-ready">
          <Icon name="check" size={14} />
          <span>{props.ready}</span>
        </p>
      ) : null}
      {props.formError ? <ErrorLine text={props.formError} className="tool-field-error" /> : null}
      <ErrorLine text={props.tool.error} />
      <ToolActions
        tool={props.tool}
        saveLabel={`${props.ns}:save`}
        savingLabel="lingji.dream.saving"
        generateLabel={`${props.ns}:generate`}
        generatingLabel={`${props.ns}:generating`}
        priceKey="ziweiDesktop.reportCost"
        priceLoadingKey="lingji.dream.priceLoading"
        disabled={props.blocked}
        onSave={props.onSave}
        onGenerate={props.onGenerate}
      />
      <SyncNote title={t('lingji.dream.syncTitle')} description={t(`lingji.${props.group}.syncDescription`)} />
    </>
  );
}
