// Asks before credits are spent on a report: the balance, the price and what
// is missing, with a confirm button that only works when the balance pays.
// Until both figures are known it shows dashes and refuses to confirm.
import { useRef } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { useDialogFocus } from '../shared/useDialogFocus';
import { Icon } from '../shared/Icon';

export type ReportCreditScene = 'generate' | 'regenerate' | 'save' | 'reserve';

export interface ReportCreditConfirmDialogProps {
  /** Credits the account holds; absent while unknown. */
  balance?: number | null;
  busy: boolean;
  /** A line naming what the report is about. */
  context?: string;
  /** Id of the title element, which labels the dialog. */
  dialogId: string;
  /** Credits the report costs; absent while unknown. */
  price?: number | null;
  scene?: ReportCreditScene;
  onCancel: () => void;
  onConfirm: () => void;
}

export interface ReportCreditFigures {
  ready: boolean;
  balance: number;
  price: number;
  shortage: number;
  insufficient: boolean;
  balanceAfter: number;
}

const shown = (value: number | null | undefined): number => (typeof value === 'number' && Number.isFinite(value) ? Math.max(0, value) : 0);

/** What the dialog shows for a balance and a price. */
export function reportCreditFigures(balance: number | null | undefined, price: number | null | undefined): ReportCreditFigures {
  const ready = typeof balance === 'number' && Number.isFinite(balance) && typeof price === 'number' && Number.isFinite(price);
  const shownBalance = shown(balance);
  const shownPrice = shown(price);
  const shortage = Math.max(0, shownPrice - shownBalance);
  return { ready, balance: shownBalance, price: shownPrice, shortage, insufficient: ready && shortage > 0, balanceAfter: Math.max(0, shownBalance - shownPrice) };
}

export function ReportCreditConfirmDialog({ balance, busy, context, dialogId, price, scene = 'generate', onCancel, onConfirm }: ReportCreditConfirmDialogProps) {
  const { t } = useTranslation();
  const dialogRef = useRef<HTMLDivElement>(null);
  const figures = reportCreditFigures(balance, price);
  const allowed = figures.ready && !figures.insufficient && !busy;
  useDialogFocus(
    dialogRef,
    () => {
      if (!busy) onCancel();
    },
    (root) => root.querySelector<HTMLButtonElement>('.report-credit-submit:not(:disabled)') ?? root.querySelector<HTMLButtonElement>('.report-credit-cancel'),
  );

  const hint = !figures.ready
    ? t('workshop.cloud.entitlementsLoading')
    : figures.insufficient
      ? t('common:member.creditModal.insufficientHint', { shortage: figures.shortage })
      : t('common:member.creditModal.balanceAfter', { balance: figures.balanceAfter });

  // On the page's body, so no panel's own stacking or clipping can hold it.
  return createPortal(
    <div className="report-credit-backdrop">
      <div
        ref={dialogRef}
        className="report-credit-dialog ziwei-report-confirm report-credit-confirm"
        role="dialog"
        aria-modal="true"
        aria-labelledby={dialogId}
        aria-busy={busy}
        data-scene={scene}
      >
        <header className="report-credit-header">
          <Icon name="sparkles" size={20} />
          <div>
            <h3 id={dialogId}>{t(`common:member.creditModal.sceneTitles.${scene}`)}</h3>
            {context ? <p className="report-credit-context">{context}</p> : null}
          </div>
        </header>
        <div className="report-credit-wallet">
          <span>{t('common:member.creditModal.paymentLabel')}</span>
          <span className="report-credit-balance" data-figure="balance">
            <Icon name="coins" size={14} />
            {t('common:member.creditModal.balanceInline', { balance: figures.ready ? String(figures.balance) : '—' })}
          </span>
        </div>
        <div className="report-credit-cost" data-insufficient={figures.insufficient ? '' : undefined}>
          <span>{t(figures.insufficient ? 'common:member.creditModal.costLabelInsufficient' : 'common:member.creditModal.costLabelNormal')}</span>
          <strong className="report-credit-price" data-figure="price">
            {figures.ready ? String(figures.price) : '—'}
            <Icon name="coins" size={16} />
          </strong>
          <small className="report-credit-hint" role={figures.insufficient ? 'alert' : undefined}>
            {hint}
          </small>
        </div>
        <p className="report-credit-disclaimer">{t('common:member.creditModal.disclaimer')}</p>
        <footer className="report-credit-actions">
          <button type="button" className="report-credit-cancel" disabled={busy} onClick={onCancel}>
            {t('common:member.creditModal.cancel')}
          </button>
          <button type="button" className="report-credit-submit" disabled={!allowed} onClick={() => allowed && onConfirm()}>
            {busy ? t('workshop.cloud.submitting') : t(`common:member.creditModal.confirmAction.${scene}`, { cost: figures.price, count: figures.price ?? undefined })}
          </button>
        </footer>
      </div>
    </div>,
    document.body,
  );
}

export default ReportCreditConfirmDialog;
