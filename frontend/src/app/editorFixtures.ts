// A saved record as the editor's tests open it.
import { toChartRecord, type ChartRecord, type DesktopBaziRecord } from '../bazi/engine';

export function sampleChart(overrides: Partial<DesktopBaziRecord> = {}): ChartRecord {
  return toChartRecord({
    bazi: '乙亥 己卯 戊戌 丙辰',
    birthLatitude: 30.2741,
    birthLocation: 'Hangzhou',
    birthLongitude: 120.1551,
    birthTime: '1995-03-08T00:30:00.000Z',
    birthTimezone: 'Asia/Shanghai',
    category: 'case',
    gender: 'female',
    id: 'rec-1',
    isDefault: false,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    name: 'Lin',
    note: 'kept',
    serverId: 7,
    solarTime: null,
    tags: [],
    updatedAt: null,
    ...overrides,
  });
}
