// Asks before credits are spent on a report: the balance, the price and what
// is missing, with a confirm button that only works when the balance pays.
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { canSpendCredits, creditShortage } from './reportCredits';

export interface ReportCreditConfirmDialogProps {
  /** Credits the account holds; null while unknown. */
  balance: number | null;
  busy: boolean;
  /** A line naming what the report is about. */
  context: string;
  dialogId: string;
  /** Credits the report costs; null while unknown. */
  price: number | null;
  onCancel: () => void;
  onConfirm: () => void;
}

export function ReportCreditConfirmDialog({ balance, busy, context, dialogId, price, onCancel, onConfirm }: ReportCreditConfirmDialogProps) {
  const { t } = useTranslation();
  const confirmRef = useRef<HTMLButtonElement>(null);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const shortage = creditShortage(balance, price);
  const allowed = canSpendCredits(balance, price);
  const figure = (value: number | null) => (value == null ? t('reportCredit.unknown') : String(value));

  useEffect(() => {
    (confirmRef.current && !confirmRef.current.disabled ? confirmRef.current : cancelRef.current)?.focus();
    // Focus once on opening; later changes of the figures keep where the user is.
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || busy) return;
      event.preventDefault();
      onCancel();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [busy, onCancel]);

  const titleId = `${dialogId}-title`;
  return (
    <div className="report-credit-backdrop">
      <div className="report-credit-dialog" id={dialogId} role="dialog" aria-modal="true" aria-labelledby={titleId} aria-busy={busy}>
        <h3 id={titleId}>{t('reportCredit.title')}</h3>
        {context ? <p className="report-credit-context">{context}</p> : null}
        <dl className="report-credit-figures">
          <div data-figure="balance">
            <dt>{t('reportCredit.balance')}</dt>
            <dd>{figure(balance)}</dd>
          </div>
          <div data-figure="price">
            <dt>{t('reportCredit.price')}</dt>
            <dd>{figure(price)}</dd>
          </div>
          {shortage != null && shortage > 0 ? (
            <div data-figure="shortage">
              <dt>{t('reportCredit.shortage')}</dt>
              <dd>{shortage}</dd>
            </div>
          ) : null}
        </dl>
        {shortage != null && shortage > 0 ? (
          <p className="report-credit-short" role="alert">
            {t('reportCredit.insufficient')}
          </p>
        ) : null}
        <div className="report-credit-actions">
          <button type="button" className="report-credit-cancel" ref={cancelRef} disabled={busy} onClick={onCancel}>
            {t('reportCredit.cancel')}
          </button>
          <button type="button" className="report-credit-confirm" ref={confirmRef} disabled={busy || !allowed} onClick={() => allowed && !busy && onConfirm()}>
            {busy ? t('reportCredit.busy') : t('reportCredit.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}

export default ReportCreditConfirmDialog;
