// The saved pair on the marriage source card: labels, names and charts.
import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { HehunSourcePair } from './HehunView';
import type { HehunRecord } from './matchingModel';

vi.mock('react-i18next', () => ({ useTranslation: () => ({ t: (key: string) => key }) }));

const person = (nickname: string, bazi: string): HehunRecord['person1'] => ({
  bazi,
  baziId: null,
  birthTime: '2000-05-01T02:30:00.000Z',
  gender: 'male',
  isSolarTime: false,
  mingGong: '甲子',
  nickname,
});

describe('HehunSourcePair', () => {
  it('shows each position with its label, name and four pillars, the first before the second', () => {
    const markup = renderToStaticMarkup(
      createElement(HehunSourcePair, { record: { person1: person('林清远', '庚辰辛巳壬午乙巳'), person2: person('周明', '戊寅癸亥丁亥甲辰') } }),
    );
    const text = markup.replace(/<[^>]+>/g, '|').replace(/\|+/g, '|');
    expect(text).toBe('|hehun:person1|林清远|庚辰 辛巳 壬午 乙巳|×|hehun:person2|周明|戊寅 癸亥 丁亥 甲辰|');
  });
});
