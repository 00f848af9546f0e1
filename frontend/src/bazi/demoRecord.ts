// A fixed record for the canvas tests.
import { toChartRecord, type ChartRecord, type DesktopBaziRecord } from './engine';

export const DEMO_BAZI_RECORD: Readonly<DesktopBaziRecord> = Object.freeze({
  bazi: '乙亥 己卯 戊戌 丙辰',
  birthLatitude: 31.23,
  birthLocation: '上海市 · 黄浦区',
  birthLongitude: 121.47,
  // 08:30 on 8 March 1995 in Shanghai (no daylight saving that year).
  birthTime: '1995-03-08T00:30:00.000Z',
  birthTimezone: 'Asia/Shanghai',
  category: 'case',
  gender: 'female',
  id: 'demo-1',
  isDefault: false,
  isDST: false,
  isSolarTime: false,
  isSouth: false,
  isUnknownTime: false,
  name: '林清远',
  note: null,
  serverId: null,
  solarTime: null,
  tags: [],
  updatedAt: '2024-01-01T00:00:00.000Z',
});

export function demoChartRecord(): ChartRecord {
  return toChartRecord({ ...DEMO_BAZI_RECORD, tags: [] });
}
