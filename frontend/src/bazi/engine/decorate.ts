// Everything the chart table shows for one column.
import { shenShaFor } from './shensha';
import { elementOf, growthStageOf, HIDDEN_STEMS, naYinOf, tenGodOf, voidBranchesOf } from './tables';
import type { DecoratedPillarCell, PillarCell, PillarContext } from './types';

export function decoratePillar(
  dayStem: string,
  cell: PillarCell,
  timeframe: string,
  context?: PillarContext | null,
): DecoratedPillarCell {
  const pair = `${cell.stem}${cell.branch}`;
  return {
    ...cell,
    branchElement: elementOf(cell.branch),
    growth: growthStageOf(dayStem, cell.branch),
    hiddenStems: (HIDDEN_STEMS[cell.branch] ?? []).map((stem) => ({
      stem,
      element: elementOf(stem),
      tenGod: tenGodOf(dayStem, stem),
    })),
    melodicElement: naYinOf(pair),
    selfSeat: growthStageOf(context?.selfSeatStem || cell.stem, cell.branch),
    shenSha: context ? shenShaFor(context.bazi, pair, context.pillarIndex) : [],
    timeframe,
    voidBranches: voidBranchesOf(cell.stem, cell.branch),
  };
}
