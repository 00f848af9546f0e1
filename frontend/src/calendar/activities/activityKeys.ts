// The 142 almanac activity terms, in table order, keyed by the simplified
// wording of the lunar library's day lists, with their category and the
// eleven featured terms. Texts per language live in the language chunks.

/** Terms per category, categories in table order. */
export const ACTIVITY_GROUPS: readonly (readonly string[])[] = [
  ['嫁娶', '纳采', '问名', '纳婿', '归宁', '合帐', '安床', '裁衣', '进人口', '冠笄', '订婚', '订盟', '分居'],
  [
    '移徙', '入宅', '起基', '动土', '修造', '上梁', '竖柱', '破屋', '补垣', '造仓', '安门', '筑堤', '开井', '平治道涂',
    '破土', '开井开池', '作陂放水', '拆卸', '坏垣', '伐木做梁', '作灶', '开柱眼', '穿屏扇架', '盖屋合脊', '开厕', '塞穴',
    '造桥', '作厕', '开池', '开渠', '掘井', '造屋', '合脊', '修门', '定磉', '作梁', '修饰垣墙', '起基动土', '破屋坏垣',
    '盖屋', '造仓库',
  ],
  ['开市', '立券', '交易', '纳财', '出货财', '开仓', '挂匾', '经络', '置产', '赴任', '求财', '买车', '雇庸', '安机械', '立券交易'],
  [
    '安葬', '祭祀', '启钻', '求嗣', '开光', '塑绘', '斋醮', '酬神', '造庙', '祀灶', '焚香', '沐浴', '祈福', '谢土',
    '出火', '修坟', '立碑', '成服', '除服', '开生坟', '合寿木', '入殓', '移柩', '普渡', '齐醮', '安香', '行丧',
  ],
  [
    '出行', '理发', '入学', '会亲友', '探病', '针灸', '扫舍', '解除', '求医', '整手足甲', '挽面', '开容', '习艺', '见贵',
    '乘船', '渡水', '剃头', '治病', '会友', '求医疗病',
  ],
  ['栽种', '取渔', '牧养', '割蜜', '造畜稠', '结网', '纳畜', '捕捉', '畋猎', '教牛马'],
  ['诸事不宜', '馀事勿取', '雕刻', '伐木', '放水', '架马', '造车器', '酝酿', '作染', '鼓铸', '造船', '安碓磑', '词讼', '安机', '断蚁', '归岫'],
];

export const ACTIVITY_KEYS: readonly string[] = ACTIVITY_GROUPS.flat();

/** Category index of each term, in table order. */
export const ACTIVITY_CATEGORY_INDEX: readonly number[] = ACTIVITY_GROUPS.flatMap((group, index) => group.map(() => index));

export const FEATURED_ACTIVITY_KEYS: ReadonlySet<string> = new Set(['嫁娶', '冠笄', '移徙', '入宅', '修造', '开市', '理发', '会亲友', '探病', '诸事不宜', '买车']);

/** One language's texts: seven category names and a [label, note] pair per term in table order. */
export interface ActivityTexts {
  categories: readonly string[];
  entries: readonly (readonly [label: string, note: string])[];
}
