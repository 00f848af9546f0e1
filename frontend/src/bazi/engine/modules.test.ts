import { describe, expect, it, vi } from 'vitest';
import { toChartRecord } from './chart';
import {
  loadedFortuneModule,
  loadedLunarModule,
  loadFortuneModule,
  loadLunarModule,
  lunarBirthText,
  subscribeFortuneModule,
  subscribeLunarModule,
} from './modules';
import { desktopRecord, recordBornAt } from './testFixtures';

describe('lazily loaded modules', () => {
  it('shows "—" for the lunar birth text until the lunar module has arrived', async () => {
    const record = toChartRecord(recordBornAt('1986-05-29T08:00', 'Asia/Shanghai'));
    const arrived = vi.fn();
    const unsubscribe = subscribeLunarModule(arrived);
    expect(loadedLunarModule()).toBeNull();
    expect(lunarBirthText(record)).toBe('—');
    const module = await loadLunarModule();
    expect(arrived).toHaveBeenCalledTimes(1);
    expect(loadedLunarModule()).toBe(module);
    expect(lunarBirthText(record)).toBe('一九八六年四月廿一 辰时');
    expect(lunarBirthText({ ...record, isUnknownTime: true })).toBe('一九八六年四月廿一 未知');
    unsubscribe();
  });

  it('shows "—" when the chart has no calculation wall clock', async () => {
    await loadLunarModule();
    expect(lunarBirthText(toChartRecord(desktopRecord()))).toBe('—');
  });

  it('loads the luck module once and tells its subscribers', async () => {
    const arrived = vi.fn();
    const unsubscribe = subscribeFortuneModule(arrived);
    const [first, second] = await Promise.all([loadFortuneModule(), loadFortuneModule()]);
    expect(first).toBe(second);
    expect(loadedFortuneModule()).toBe(first);
    expect(arrived).toHaveBeenCalledTimes(1);
    expect(typeof first.buildFortuneModel).toBe('function');
    unsubscribe();
  });
});
