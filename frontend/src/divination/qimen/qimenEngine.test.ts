import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { calculateJuShu, calculateQimen, calculateZhirunJuShu, getDiPan, qimenPlates, resolveTimeContext, trueSolarMoment } from './qimenEngine';
import { jsonDepth, panWithinHostBounds } from './panBounds';

describe('earth plate', () => {
  it.each([
    ['yang', 1, { 1: '戊', 2: '己', 3: '庚', 4: '辛', 5: '壬', 6: '癸', 7: '丁', 8: '丙', 9: '乙' }],
    ['yin', 9, { 9: '戊', 8: '己', 7: '庚', 6: '辛', 5: '壬', 4: '癸', 3: '丁', 2: '丙', 1: '乙' }],
  ] as const)('%s ju %i', (dun, number, plate) => {
    expect(getDiPan(dun, number)).toEqual(Object.fromEntries(Object.entries(plate)));
  });
});

describe('plates of ju 1 yang at the hour 丁丑', () => {
  const plates = qimenPlates('yang', 1, '丁丑');
  it('rotates the heaven plate and the stars by one ring step', () => {
    expect(plates.zhiFuYuanGong).toBe('2');
    expect(plates.zhiFuGong).toBe('7');
    expect(plates.tianPan).toEqual({ 8: '戊', 3: '丙', 4: '庚', 9: '辛', 2: '乙', 7: '己', 6: '丁', 1: '癸', 5: '壬' });
    expect(plates.jiuXing).toEqual({ 8: '天蓬', 3: '天任', 4: '天冲', 9: '天辅', 2: '天英', 7: '禽芮', 6: '天柱', 1: '天心', 5: '' });
    expect(plates.zhiFuXing).toBe('天芮');
  });
  it('counts the duty door through the center and keeps the doors home', () => {
    expect(plates.zhiShiMen).toBe('死门');
    expect(plates.zhiShiGongRaw).toBe('5');
    expect(plates.zhiShiGong).toBe('2');
    expect(plates.baMen).toEqual({ 1: '休门', 2: '死门', 3: '伤门', 4: '杜门', 5: '', 6: '开门', 7: '惊门', 8: '生门', 9: '景门' });
  });
  it('places the gods from the landing palace and the hidden stems from the center', () => {
    expect(plates.baShen).toEqual({ 7: '值符', 6: '腾蛇', 1: '太阴', 8: '六合', 3: '白虎', 4: '玄武', 9: '九地', 2: '九天', 5: '' });
    expect(plates.anGan).toEqual({ 5: '丁', 6: '丙', 7: '乙', 8: '戊', 9: '己', 1: '庚', 2: '辛', 3: '壬', 4: '癸' });
    expect(plates.kongWangZhi).toEqual(['申', '酉']);
    expect(plates.kongWangGong).toEqual(['2', '7']);
    expect(plates.maStar).toEqual({ zhi: '亥', gong: '6' });
  });
  it('gives the same chart for a real moment of that ju and hour', () => {
    const chart = calculateQimen({ date: new Date(2024, 0, 2, 1, 30), lateZiSect: 1 });
    expect(chart.siZhu.time).toBe('丁丑');
    expect(chart.juShu).toEqual({ jieQiName: '冬至', type: 'yang', number: '1', yuanIndex: 0, yuan: '上元', fuTouZhi: '子', fullName: '阳遁1局 (上元)', formatCode: 'yang-1' });
    expect(chart.tianPan).toEqual(plates.tianPan);
    expect(chart.anGan).toEqual(plates.anGan);
    expect(chart.basicInfo.date).toBe('2024-01-02 01:30:00 星期二');
    expect(Object.keys(chart)).toEqual([
      'basicInfo', 'siZhu', 'juShu', 'xunShou', 'dayXunShou', 'luoGongGan', 'diPan', 'tianPan', 'jiuXing', 'baMen', 'baShen', 'anGan',
      'zhiFuGong', 'zhiFuYuanGong', 'zhiFuXing', 'zhiShiGong', 'zhiShiGongRaw', 'zhiShiMen', 'kongWangZhi', 'kongWangGong', 'maStar',
      'jiuGongAnalysis', 'geju', 'analysis',
    ]);
  });
});

describe('special hours', () => {
  it('keeps every star home in a 甲 hour and lists 九星伏吟', () => {
    let chart = calculateQimen({ date: new Date(2024, 2, 5, 1, 0), lateZiSect: 1 });
    for (let h = 1; chart.siZhu.time[0] !== '甲'; h += 2) chart = calculateQimen({ date: new Date(2024, 2, 5, h, 0), lateZiSect: 1 });
    expect(chart.tianPan).toEqual(chart.diPan);
    expect(chart.zhiFuGong).toBe(chart.zhiFuYuanGong);
    expect(chart.jiuXing).toMatchObject({ 1: '天蓬', 2: '禽芮', 3: '天冲', 4: '天辅', 6: '天心', 7: '天柱', 8: '天任', 9: '天英' });
    expect(chart.geju.filter((g) => g.kind === 'fuyin').map((g) => g.name)).toEqual(['九星伏吟']);
    expect(chart.anGan['5']).toBe(chart.xunShou);
  });
  it('takes palace 2 as the duty home when the instrument sits in the center', () => {
    const plates = qimenPlates('yang', 5, '乙丑');
    expect(plates.diPan['5']).toBe('戊');
    expect(plates.zhiFuYuanGong).toBe('2');
    expect(plates.zhiFuXing).toBe('天芮');
  });
  it.each([
    [1, '2024-01-03', true],
    [2, '2024-01-02', false],
  ] as const)('23:30 with sect %i', (sect, day, applied) => {
    const context = resolveTimeContext(new Date(2024, 0, 2, 23, 30), sect);
    const next = resolveTimeContext(new Date(`${day}T12:00:00`), 2);
    expect(context.siZhu.day).toBe(next.siZhu.day);
    expect(context.lateZiApplied).toBe(applied);
  });
});

describe('ju', () => {
  it.each([
    ['甲子', 0, '上元', '1'],
    ['己巳', 1, '中元', '7'],
    ['甲戌', 2, '下元', '4'],
  ] as const)('chaibu on a %s day', (day, index, yuan, number) => {
    const ju = calculateJuShu('惊蛰', day);
    expect([ju.yuanIndex, ju.yuan, ju.number, ju.type]).toEqual([index, yuan, number, 'yang']);
  });
  it('refuses a term outside the table', () => {
    expect(() => calculateJuShu('端午', '甲子')).toThrow('[qimen] 未知节气「端午」，无法定局');
  });
  it('finds a zhirun block and a leap block around 芒种 or 大雪', () => {
    const ju = calculateZhirunJuShu(new Date(2024, 5, 10, 10));
    expect(ju?.jieQiName).toBe('芒种');
    const chart = calculateQimen({ date: new Date(2024, 5, 10, 10), lateZiSect: 1, dingJuMethod: 'zhirun' });
    expect(chart.basicInfo.dingJuMethod).toBe('zhirun');
    let leap = false;
    for (let year = 2000; year < 2030 && !leap; year += 1) {
      for (const month of [5, 11]) {
        for (let day = 1; day <= 30 && !leap; day += 3) leap = !!calculateZhirunJuShu(new Date(year, month, day, 12))?.fullName.includes('·闰奇');
      }
    }
    expect(leap).toBe(true);
  });
});

describe('true solar time', () => {
  it('only moves by the equation of time on the zone meridian', () => {
    const date = new Date(2024, 1, 11, 8, 0);
    const meridian = (-date.getTimezoneOffset() / 60) * 15;
    const moved = trueSolarMoment(date, meridian);
    expect(Math.abs(moved.getTime() - date.getTime())).toBeLessThanOrEqual(17 * 60_000);
    expect(moved.getTime()).not.toBe(date.getTime());
  });
  it('keeps the place in the chart, and null without one', () => {
    const trueSolar = { cityName: '乌鲁木齐', longitude: 87.6 };
    expect(calculateQimen({ date: new Date(2024, 1, 11, 8), lateZiSect: 1, trueSolar, location: '乌鲁木齐' }).basicInfo).toMatchObject({ trueSolar, location: '乌鲁木齐' });
    expect(calculateQimen({ date: new Date(2024, 1, 11, 8), lateZiSect: 1 }).basicInfo.trueSolar).toBeNull();
  });
});

describe('host pan bounds', () => {
  // The same table runs against the host's rule in the C++ tests.
  const table = JSON.parse(readFileSync(join(import.meta.dirname, '../../../../tests/divination/qimen_pan_cases.json'), 'utf8')) as {
    cases: { name: string; pan: unknown; nest?: number; padBytes?: number; padBelow?: number; padChar?: string; ok: boolean }[];
  };
  const bytes = (value: unknown) => new TextEncoder().encode(JSON.stringify(value)).length;
  const chartOf = (shape: (typeof table.cases)[number]): unknown => {
    const pan = structuredClone(shape.pan) as Record<string, unknown>;
    if (shape.nest !== undefined) {
      let inner: unknown = {};
      for (let i = 1; i < shape.nest; i += 1) inner = { a: inner };
      pan.x = inner;
    }
    if (shape.padChar !== undefined) {
      const unit = bytes(shape.padChar) - 2;
      pan.x = '';
      const base = bytes(pan);
      pan.x = shape.padChar.repeat(shape.padBytes !== undefined ? Math.ceil((shape.padBytes - base) / unit) : Math.floor((shape.padBelow! - base) / unit));
    }
    return pan;
  };
  it.each(table.cases.map((shape) => [shape.name, shape] as const))('%s', (_name, shape) => {
    expect(panWithinHostBounds(chartOf(shape))).toBe(shape.ok);
  });
  it('measures depth as the host does', () => {
    expect([jsonDepth(1), jsonDepth({}), jsonDepth({ a: [1] }), jsonDepth([[[]]])]).toEqual([0, 1, 2, 3]);
  });
});

describe('random moments over two centuries', () => {
  // A fixed generator keeps a failure reproducible.
  let seed = 20_240_611;
  const next = () => (seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31) / 2 ** 31;
  const from = new Date(1901, 0, 1).getTime();
  const to = new Date(2099, 11, 31).getTime();
  it('never throw and always pass the host bounds', () => {
    for (let i = 0; i < 160; i += 1) {
      const date = new Date(from + Math.floor(next() * (to - from)));
      const dingJuMethod = i % 2 ? 'zhirun' : 'chaibu';
      const trueSolar = i % 3 === 0 ? { cityName: 'x', longitude: 73 + next() * 62 } : null;
      const chart = calculateQimen({ date, lateZiSect: i % 4 === 0 ? 2 : 1, dingJuMethod, trueSolar, purpose: '事业' });
      expect(panWithinHostBounds(JSON.parse(JSON.stringify(chart))), date.toISOString()).toBe(true);
      expect(Object.keys(chart.jiuGongAnalysis)).toHaveLength(9);
    }
  });
});
