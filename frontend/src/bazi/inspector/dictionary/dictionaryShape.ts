// The shape every language's reference dictionary fills in full, so that a
// missing entry in one language fails the type check instead of the reader.
type StemKey = 'jia' | 'yi' | 'bing' | 'ding' | 'wu' | 'ji' | 'geng' | 'xin' | 'ren' | 'gui';
type BranchKey = 'zi' | 'chou' | 'yin' | 'mao' | 'chen' | 'si' | 'wu' | 'wei' | 'shen' | 'you' | 'xu' | 'hai';
type TenGodKey = 'qi_sha' | 'pian_yin' | 'pian_cai' | 'shang_guan' | 'jie_cai' | 'zheng_yin' | 'zheng_guan' | 'zheng_cai' | 'bi_jian' | 'shi_shen';
type ContextMember = 'people' | 'time' | 'space' | 'body' | 'objects';

export type BaziDictionary = {
  gan_xiang: Record<`${StemKey}_xiang`, string>;
  zhi_xiang: Record<`${BranchKey}_xiang`, string>;
  shishen_xiang: Record<TenGodKey, string>;
  shishen_gongwei: Record<TenGodKey, Record<'year' | 'month' | 'day' | 'time', string>>;
  siZhu: {
    relationYearV2: Record<ContextMember, string>;
    relationMonthV2: Record<ContextMember, string>;
    relationDayV2: Record<ContextMember, string>;
    relationHourV2: Record<ContextMember, string>;
    category: Record<ContextMember, string>;
    yearBodyExplain: string;
    monthBodyExplain: string;
    dayBodyExplain: string;
    hourBodyExplain: string;
    stage: Record<'year' | 'month' | 'day' | 'hour', string>;
  };
};
