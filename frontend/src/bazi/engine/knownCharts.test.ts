// Charts checked against sources that do not share code with the engine:
// published charts of well-known people, almanac jie times, and an arithmetic
// oracle for mid-month dates.
import { describe, expect, it } from 'vitest';
import { applyChartSettings, toChartRecord } from './chart';
import { oraclePillars, recordBornAt } from './testFixtures';

const settings = { forceSouthHemisphere: false, lateZiSect: false };

function chartAt(wallClock: string, zone: string, lateZiSect = false, forceSouthHemisphere = false) {
  const record = toChartRecord(recordBornAt(wallClock, zone));
  return { record, chart: applyChartSettings(record, { forceSouthHemisphere, lateZiSect }) };
}

describe('published charts', () => {
  it.each([
    ['孙中山', '1866-11-12T04:00', 'Asia/Macau', '丙寅 己亥 辛卯 庚寅'],
    ['蒋介石', '1887-10-31T12:00', 'Asia/Shanghai', '丁亥 庚戌 己巳 庚午'],
    ['毛泽东', '1893-12-26T08:00', 'Asia/Shanghai', '癸巳 甲子 丁酉 甲辰'],
    ['Albert Einstein, Ulm local mean time', '1879-03-14T11:30', 'Europe/Berlin', '己卯 丁卯 丙申 甲午'],
    ['Elizabeth II, London summer time', '1926-04-21T02:40', 'Europe/London', '丙寅 壬辰 庚辰 丁丑'],
    ['Bruce Lee, San Francisco', '1940-11-27T07:12', 'America/Los_Angeles', '庚辰 丁亥 甲戌 戊辰'],
    ['Steve Jobs, San Francisco', '1955-02-24T19:15', 'America/Los_Angeles', '乙未 戊寅 丙辰 戊戌'],
    ['the first minute of 2000 in Beijing', '2000-01-01T00:00', 'Asia/Shanghai', '己卯 丙子 戊午 壬子'],
  ])('%s', (_name, wallClock, zone, pillars) => {
    const { record, chart } = chartAt(wallClock, zone);
    expect(record.birthDate).toBe(wallClock.replace('T', ' '));
    expect(chart.bazi).toBe(pillars.replaceAll(' ', ''));
  });
});

describe('the year and month turn at the exact jie', () => {
  // 立春 2024: 4 February 16:26:53 Beijing time; 惊蛰 2024: 5 March 10:22:31.
  it.each([
    ['a minute before 立春', '2024-02-04T16:25', '癸卯乙丑'],
    ['just after 立春', '2024-02-04T16:29', '甲辰丙寅'],
    ['a minute before 惊蛰', '2024-03-05T10:21', '甲辰丙寅'],
    ['just after 惊蛰', '2024-03-05T10:24', '甲辰丁卯'],
  ])('%s', (_name, wallClock, yearAndMonth) => {
    expect(chartAt(wallClock, 'Asia/Shanghai').chart.bazi.slice(0, 4)).toBe(yearAndMonth);
  });
});

describe('mid-month charts across centuries and zones agree with the arithmetic oracle', () => {
  it.each([
    ['1801-05-20T10:00', 'Asia/Shanghai'],
    ['1815-01-17T23:30', 'Europe/Paris'],
    ['1848-08-15T06:45', 'America/New_York'],
    ['1868-12-24T18:00', 'Asia/Tokyo'],
    ['1901-03-15T00:10', 'Asia/Shanghai'],
    ['1912-06-23T13:05', 'Europe/London'],
    ['1936-09-18T21:59', 'Asia/Kolkata'],
    ['1949-10-20T12:00', 'Asia/Shanghai'],
    ['1969-07-20T20:17', 'America/Chicago'],
    ['1977-11-22T03:33', 'Australia/Sydney'],
    ['1988-02-15T23:30', 'Asia/Shanghai'],
    ['1997-07-16T09:00', 'Asia/Hong_Kong'],
    ['2008-08-18T15:45', 'America/Sao_Paulo'],
    ['2013-07-22T16:24', 'Europe/London'],
    ['2024-10-25T11:11', 'Pacific/Auckland'],
    ['2037-04-17T01:00', 'Africa/Cairo'],
    ['2049-12-20T23:05', 'America/Los_Angeles'],
  ])('%s in %s', (wallClock, zone) => {
    for (const lateZiSect of [false, true]) {
      const { record, chart } = chartAt(wallClock, zone, lateZiSect);
      expect(record.birthDate).toBe(wallClock.replace('T', ' '));
      expect(chart.bazi, `late zi ${lateZiSect}`).toBe(oraclePillars(wallClock, lateZiSect));
    }
  });

  it('reads one instant in each birth zone', () => {
    const instant = '2024-06-15T20:00:00.000Z';
    const inShanghai = applyChartSettings(toChartRecord(recordBornAt('2024-06-16T04:00', 'Asia/Shanghai')), settings);
    const inNewYork = applyChartSettings(toChartRecord(recordBornAt('2024-06-15T16:00', 'America/New_York')), settings);
    expect([inShanghai.birthTime, inNewYork.birthTime]).toEqual([instant, instant]);
    expect(inShanghai.bazi).toBe(oraclePillars('2024-06-16T04:00'));
    expect(inNewYork.bazi).toBe(oraclePillars('2024-06-15T16:00'));
  });

  it('swaps only the month branch for a southern chart', () => {
    const north = chartAt('1977-11-22T03:33', 'Australia/Sydney').chart;
    const south = chartAt('1977-11-22T03:33', 'Australia/Sydney', false, true).chart;
    expect(north.bazi[3]).toBe('亥');
    expect(south.bazi).toBe(`${north.bazi.slice(0, 3)}巳${north.bazi.slice(4)}`);
    expect(south.isSouth).toBe(true);
  });
});
