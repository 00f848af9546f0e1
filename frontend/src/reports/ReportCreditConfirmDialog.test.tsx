// The credit confirmation in jsdom: the figures it shows and when its confirm
// button works. The request flows around it run in Chromium
// (browser/casting.test.ts, browser/baziReports.test.ts).
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initI18n } from '../i18n/setup';
import { ReportCreditConfirmDialog, reportCreditFigures, type ReportCreditScene } from './ReportCreditConfirmDialog';
import { canSpendCredits, creditShortage } from './reportCredits';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('the credit rule of the casting tools', () => {
  it.each<[number | null, number | null, number | null, boolean]>([
    [350, 200, 0, true],
    [150, 200, 50, false],
    [null, 200, null, false],
    [Number.NaN, 200, null, false],
  ])('balance %s and price %s: short %s, allowed %s', (balance, price, shortage, allowed) => {
    expect(creditShortage(balance, price)).toBe(shortage);
    expect(canSpendCredits(balance, price)).toBe(allowed);
  });
});

describe('reportCreditFigures', () => {
  it.each<[string, number | null | undefined, number | null | undefined, Partial<ReturnType<typeof reportCreditFigures>>]>([
    ['a short balance', 120, 300, { ready: true, insufficient: true, shortage: 180, balanceAfter: 0 }],
    ['an exact balance', 300, 300, { ready: true, insufficient: false, shortage: 0, balanceAfter: 0 }],
    ['a negative balance counts as 0', -50, 100, { ready: true, balance: 0, insufficient: true, shortage: 100 }],
    ['an absent price', 300, undefined, { ready: false, insufficient: false, price: 0 }],
    ['an absent balance', null, 300, { ready: false, insufficient: false, balance: 0 }],
  ])('%s', (_name, balance, price, expected) => {
    expect(reportCreditFigures(balance, price)).toMatchObject(expected);
  });
});

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

function mount(props: { balance?: number | null; price?: number | null; busy?: boolean; scene?: ReportCreditScene }) {
  const onCancel = vi.fn();
  const onConfirm = vi.fn();
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <ReportCreditConfirmDialog dialogId="confirm-title" context="Personal structure" busy={props.busy ?? false} balance={props.balance} price={props.price} scene={props.scene} onCancel={onCancel} onConfirm={onConfirm} />
      </I18nextProvider>,
    ),
  );
  const text = (selector: string) => document.body.querySelector(selector)?.textContent ?? null;
  const confirm = document.body.querySelector<HTMLButtonElement>('.report-credit-submit')!;
  return { onCancel, onConfirm, text, confirm };
}

describe('ReportCreditConfirmDialog', () => {
  it('shows the balance after the report and confirms once when the balance pays', () => {
    const { text, confirm, onConfirm } = mount({ balance: 300, price: 300 });
    const dialog = document.body.querySelector('[role=dialog]')!;
    expect(dialog.getAttribute('aria-labelledby')).toBe('confirm-title');
    expect(dialog.classList.contains('ziwei-report-confirm') && dialog.classList.contains('report-credit-confirm')).toBe(true);
    expect(text('#confirm-title')).toBe('Generate report');
    expect(text('.report-credit-context')).toBe('Personal structure');
    expect(text('.report-credit-wallet')).toBe('Pay with creditsBalance 300');
    expect(text('.report-credit-price')).toBe('300');
    expect(text('.report-credit-hint')).toBe('Balance after this: 0');
    expect(document.body.querySelector('.report-credit-cost')?.hasAttribute('data-insufficient')).toBe(false);
    expect(confirm.textContent).toBe('Use 300 credits to generate');
    act(() => confirm.click());
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it('names the shortage and refuses to confirm when the balance is short', () => {
    const { text, confirm, onConfirm } = mount({ balance: 120, price: 300, scene: 'regenerate' });
    expect(text('#confirm-title')).toBe('Generate report again');
    expect(document.body.querySelector('.report-credit-cost')?.hasAttribute('data-insufficient')).toBe(true);
    expect(text('.report-credit-cost span')).toBe('Required');
    expect(text('.report-credit-hint')).toBe('Short by 180');
    expect(confirm.disabled).toBe(true);
    act(() => confirm.click());
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it.each<[string, number | null | undefined, number | null | undefined, boolean, string]>([
    ['an absent price', 300, undefined, false, 'Use 0 credits to generate'],
    ['an absent balance', undefined, 300, false, 'Use 300 credits to generate'],
    ['a busy request', 500, 300, true, 'Submitting…'],
  ])('keeps confirm disabled for %s', (_name, balance, price, busy, label) => {
    const { text, confirm } = mount({ balance, price, busy });
    expect(confirm.disabled).toBe(true);
    expect(confirm.textContent).toBe(label);
    if (!busy) {
      expect(text('.report-credit-price')).toBe('—');
      expect(text('.report-credit-wallet')).toBe('Pay with creditsBalance —');
      expect(text('.report-credit-hint')).toBe('Checking benefits and price…');
    }
  });

  it('cancels with its button and with Escape, but not while busy', () => {
    const { onCancel } = mount({ balance: 150, price: 200 });
    act(() => document.body.querySelector<HTMLButtonElement>('.report-credit-cancel')!.click());
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(onCancel).toHaveBeenCalledTimes(2);
    act(() => root.unmount());
    root = createRoot(container);
    const busy = mount({ balance: 500, price: 200, busy: true });
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(busy.onCancel).not.toHaveBeenCalled();
  });
});
