// The line of the luck start: years, months and days after birth, each span
// written with its own number so that each agrees with it.
type Translate = (key: string, options?: Record<string, unknown>) => string;

export function luckStartText(t: Translate, span: { year: number; month: number; day: number }): string {
  return t('fortune.qiYun', {
    year: t('fortune.spanYears', { count: span.year }),
    month: t('fortune.spanMonths', { count: span.month }),
    day: t('fortune.spanDays', { count: span.day }),
  });
}
