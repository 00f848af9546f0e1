// A prediction note as the service returns it, for the notes' tests.
import type { DesktopBaziPredictionNote } from '../../host/types';

export function sampleNote(id: number, extra: Partial<DesktopBaziPredictionNote> = {}): DesktopBaziPredictionNote {
  return {
    baziId: 7,
    createdAt: null,
    dayun: null,
    endDate: '2025-12-31',
    feedbackContent: null,
    feedbackJudgment: null,
    id,
    liunian: null,
    liuri: null,
    liuyue: null,
    predictionContent: `note ${id}`,
    predictionJudgment: 0,
    startDate: '2025-01-01',
    updatedAt: null,
    ...extra,
  };
}
