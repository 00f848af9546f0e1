// The credit confirmation in jsdom: the figures it shows and when its confirm
// button works. The request flow around it runs in Chromium
// (browser/casting.test.ts).
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initI18n } from '../i18n/setup';
import { ReportCreditConfirmDialog } from './ReportCreditConfirmDialog';
import { canSpendCredits, creditShortage } from './reportCredits';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('the credit rule', () => {
  it.each<[number | null, number | null, number | null, boolean]>([
    [350, 200, 0, true],
    [200, 200, 0, true],
    [150, 200, 50, false],
    [0, 0, 0, true],
    [null, 200, null, false],
    [350, null, null, false],
    [Number.NaN, 200, null, false],
  ])('balance %s and price %s: short %s, allowed %s', (balance, price, shortage, allowed) => {
    expect(creditShortage(balance, price)).toBe(shortage);
    expect(canSpendCredits(balance, price)).toBe(allowed);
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

function mount(props: { balance: number | null; price: number | null; busy?: boolean }) {
  const onCancel = vi.fn();
  const onConfirm = vi.fn();
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <ReportCreditConfirmDialog dialogId="confirm-test" context="Liuyao · Guai" busy={props.busy ?? false} balance={props.balance} price={props.price} onCancel={onCancel} onConfirm={onConfirm} />
      </I18nextProvider>,
    ),
  );
  const figure = (name: string) => container.querySelector(`[data-figure=${name}] dd`)?.textContent ?? null;
  const confirm = container.querySelector<HTMLButtonElement>('.report-credit-confirm')!;
  return { onCancel, onConfirm, figure, confirm };
}

describe('ReportCreditConfirmDialog', () => {
  it('shows balance and price and confirms once when the balance pays', () => {
    const { figure, confirm, onConfirm } = mount({ balance: 350, price: 200 });
    expect(container.querySelector('[role=dialog]')?.id).toBe('confirm-test');
    expect(container.querySelector('.report-credit-context')?.textContent).toBe('Liuyao · Guai');
    expect([figure('balance'), figure('price'), figure('shortage')]).toEqual(['350', '200', null]);
    expect(confirm.disabled).toBe(false);
    act(() => confirm.click());
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it.each<[string, number | null, number | null, boolean, string | null]>([
    ['a short balance', 150, 200, false, '50'],
    ['an unknown balance', null, 200, false, null],
    ['an unknown price', 350, null, false, null],
    ['a busy request', 350, 200, true, null],
  ])('keeps confirm disabled for %s', (_name, balance, price, busy, shortage) => {
    const { figure, confirm, onConfirm } = mount({ balance, price, busy });
    expect(confirm.disabled).toBe(true);
    expect(figure('shortage')).toBe(shortage);
    act(() => confirm.click());
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('cancels with its button and with Escape', () => {
    const { onCancel } = mount({ balance: 150, price: 200 });
    act(() => container.querySelector<HTMLButtonElement>('.report-credit-cancel')!.click());
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(onCancel).toHaveBeenCalledTimes(2);
  });
});
