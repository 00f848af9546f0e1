// Texts the report views read from the shared `common` namespace: the credit
// dialog's wording and the section labels of a structured report.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { SingularRow } from '../i18n/desktopRow';
import { rowsToTrees, type PerLanguageTrees } from '../i18n/textTree';

type Row = readonly [key: string, zhHans: string, zhHant: string, en: string, es: string, ja: string, ko: string, th: string];

export const CREDIT_MODAL_ROWS: readonly Row[] = [
  ['member.creditModal.sceneTitles.generate', '生成报告', '生成報告', 'Generate report', 'Generar informe', 'レポートを作成', '보고서 생성', 'สร้างรายงาน'],
  ['member.creditModal.sceneTitles.regenerate', '重新生成报告', '重新生成報告', 'Generate report again', 'Generar el informe de nuevo', 'レポートを再作成', '보고서 다시 생성', 'สร้างรายงานอีกครั้ง'],
  ['member.creditModal.sceneTitles.save', '保存记录', '儲存紀錄', 'Save the record', 'Guardar el registro', '記録を保存', '기록 저장', 'บันทึกรายการ'],
  ['member.creditModal.sceneTitles.reserve', '预约服务', '預約服務', 'Book the service', 'Reservar el servicio', 'サービスを予約', '서비스 예약', 'จองบริการ'],
  ['member.creditModal.paymentLabel', '泓贝支付', '泓貝支付', 'Pay with credits', 'Pagar con créditos', '泓貝で支払う', '홍베로 결제', 'ชำระด้วยเครดิต'],
  ['member.creditModal.balanceInline', '余额 {{balance}}', '餘額 {{balance}}', 'Balance {{balance}}', 'Saldo {{balance}}', '残高 {{balance}}', '잔액 {{balance}}', 'ยอดคงเหลือ {{balance}}'],
  ['member.creditModal.costLabelNormal', '本次将扣除', '本次將扣除', 'This will cost', 'Esto costará', '今回の消費', '이번에 차감', 'ครั้งนี้จะหัก'],
  ['member.creditModal.costLabelInsufficient', '本次需要', '本次需要', 'Required', 'Necesario', '必要な泓貝', '필요 홍베', 'ที่ต้องใช้'],
  ['member.creditModal.insufficientHint', '泓贝余额不足 {{shortage}}', '泓貝餘額不足 {{shortage}}', 'Short by {{shortage}}', 'Faltan {{shortage}}', '泓貝が {{shortage}} 不足しています', '{{shortage}} 홍베 부족', 'ขาดอีก {{shortage}}'],
  ['member.creditModal.balanceAfter', '完成后余额 {{balance}}', '完成後餘額 {{balance}}', 'Balance after this: {{balance}}', 'Saldo después: {{balance}}', '完了後の残高 {{balance}}', '완료 후 잔액 {{balance}}', 'ยอดคงเหลือหลังจากนี้ {{balance}}'],
  ['member.creditModal.disclaimer', '报告内容来自传统命理推演，仅供参考。', '報告內容來自傳統命理推演，僅供參考。', 'Report content is based on traditional reasoning and is for reference only.', 'El contenido del informe se basa en el razonamiento tradicional y es solo de referencia.', 'レポートの内容は伝統的な命理の推論に基づくもので、参考用です。', '보고서 내용은 전통 명리 추론에 근거하며 참고용입니다.', 'เนื้อหารายงานอิงการอนุมานแบบดั้งเดิม ใช้เพื่ออ้างอิงเท่านั้น'],
  ['member.creditModal.cancel', '取消', '取消', 'Cancel', 'Cancelar', 'キャンセル', '취소', 'ยกเลิก'],
  ['member.creditModal.confirmAction.generate', '使用 {{cost}} 泓贝生成', '使用 {{cost}} 泓貝生成', 'Use {{cost}} credits to generate', 'Usar {{cost}} créditos para generar', '{{cost}} 泓貝で作成', '{{cost}} 홍베로 생성', 'ใช้ {{cost}} เครดิตเพื่อสร้าง'],
  ['member.creditModal.confirmAction.regenerate', '使用 {{cost}} 泓贝重新生成', '使用 {{cost}} 泓貝重新生成', 'Use {{cost}} credits to generate again', 'Usar {{cost}} créditos para generar de nuevo', '{{cost}} 泓貝で再作成', '{{cost}} 홍베로 다시 생성', 'ใช้ {{cost}} เครดิตเพื่อสร้างใหม่'],
  ['member.creditModal.confirmAction.save', '使用 {{cost}} 泓贝保存', '使用 {{cost}} 泓貝儲存', 'Use {{cost}} credits to save', 'Usar {{cost}} créditos para guardar', '{{cost}} 泓貝で保存', '{{cost}} 홍베로 저장', 'ใช้ {{cost}} เครดิตเพื่อบันทึก'],
  ['member.creditModal.confirmAction.reserve', '使用 {{cost}} 泓贝预约', '使用 {{cost}} 泓貝預約', 'Use {{cost}} credits to book', 'Usar {{cost}} créditos para reservar', '{{cost}} 泓貝で予約', '{{cost}} 홍베로 예약', 'ใช้ {{cost}} เครดิตเพื่อจอง'],
];

/** Section labels of a bazi report, by the snake-case name of their key. */
export const REPORT_LABEL_ROWS: readonly Row[] = [
  ['report.default_title', '分析报告', '分析報告', 'Analysis Report', 'Informe de análisis', '分析レポート', '분석 보고서', 'รายงานการวิเคราะห์'],
  ['report.metal', '金', '金', 'Metal', 'Metal', '金', '금', 'ธาตุทอง'],
  ['report.wood', '木', '木', 'Wood', 'Madera', '木', '목', 'ธาตุไม้'],
  ['report.water', '水', '水', 'Water', 'Agua', '水', '수', 'ธาตุน้ำ'],
  ['report.fire', '火', '火', 'Fire', 'Fuego', '火', '화', 'ธาตุไฟ'],
  ['report.earth', '土', '土', 'Earth', 'Tierra', '土', '토', 'ธาตุดิน'],
  ['report.basic_info', '基本信息', '基本資訊', 'Basic Information', 'Información básica', '基本情報', '기본 정보', 'ข้อมูลพื้นฐาน'],
  ['report.element_scores', '五行得分', '五行得分', 'Element Scores', 'Puntuación de los elementos', '五行スコア', '오행 점수', 'คะแนนธาตุทั้งห้า'],
  ['report.element_influence', '五行影响', '五行影響', 'Element Influence', 'Influencia de los elementos', '五行の影響', '오행의 영향', 'อิทธิพลของธาตุ'],
  ['report.format_analysis', '格局分析', '格局分析', 'Pattern Analysis', 'Análisis del patrón', '格局分析', '격국 분석', 'วิเคราะห์รูปแบบดวง'],
  ['report.gods_analysis', '用神分析', '用神分析', 'Useful God Analysis', 'Análisis de los dioses útiles', '用神の分析', '용신 분석', 'วิเคราะห์เทพที่ใช้'],
  ['report.branches_preference', '地支喜忌', '地支喜忌', 'Branch Preferences', 'Preferencias de ramas', '地支の喜忌', '지지 희기', 'กิ่งที่เป็นคุณและโทษ'],
  ['report.stems_preference', '天干喜忌', '天干喜忌', 'Stem Preferences', 'Preferencias de troncos', '天干の喜忌', '천간 희기', 'ก้านที่เป็นคุณและโทษ'],
  ['report.personality', '性格特质', '性格特質', 'Personality', 'Personalidad', '性格の特徴', '성격 특성', 'บุคลิกภาพ'],
  ['report.career', '事业发展', '事業發展', 'Career', 'Carrera', '仕事の展開', '직업 발전', 'การงาน'],
  ['report.wealth', '财运', '財運', 'Wealth', 'Riqueza', '財運', '재물운', 'การเงิน'],
  ['report.relationship', '感情婚姻', '感情婚姻', 'Relationships', 'Relaciones', '恋愛と結婚', '애정과 결혼', 'ความรักและการแต่งงาน'],
  ['report.health', '健康', '健康', 'Health', 'Salud', '健康', '건강', 'สุขภาพ'],
  ['report.advice', '建议', '建議', 'Advice', 'Consejos', 'アドバイス', '조언', 'คำแนะนำ'],
  ['report.summary', '总结', '總結', 'Summary', 'Resumen', 'まとめ', '요약', 'สรุป'],
  ['report.overview', '概览', '概覽', 'Overview', 'Visión general', '概要', '개요', 'ภาพรวม'],
  ['report.dayun_analysis', '大运分析', '大運分析', 'Luck Pillar Analysis', 'Análisis del pilar de suerte', '大運の分析', '대운 분석', 'วิเคราะห์เสาโชค'],
  ['report.liunian_analysis', '流年分析', '流年分析', 'Year Analysis', 'Análisis del año', '流年の分析', '유년 분석', 'วิเคราะห์รายปี'],
  ['report.liuyue_analysis', '流月分析', '流月分析', 'Month Analysis', 'Análisis del mes', '流月の分析', '유월 분석', 'วิเคราะห์รายเดือน'],
  ['report.liuri_analysis', '流日分析', '流日分析', 'Day Analysis', 'Análisis del día', '流日の分析', '유일 분석', 'วิเคราะห์รายวัน'],
  ['report.current_dayun', '当前大运', '目前大運', 'Current Luck Pillar', 'Pilar de suerte actual', '現在の大運', '현재 대운', 'เสาโชคปัจจุบัน'],
  ['report.current_year', '当前流年', '目前流年', 'Current Year', 'Año actual', '現在の流年', '현재 유년', 'ปีปัจจุบัน'],
  ['report.current_month', '当前流月', '目前流月', 'Current Month', 'Mes actual', '現在の流月', '현재 유월', 'เดือนปัจจุบัน'],
  ['report.previous_dayun', '上一步大运', '上一步大運', 'Previous Luck Pillar', 'Pilar de suerte anterior', '前の大運', '이전 대운', 'เสาโชคก่อนหน้า'],
  ['report.next_dayun', '下一步大运', '下一步大運', 'Next Luck Pillar', 'Siguiente pilar de suerte', '次の大運', '다음 대운', 'เสาโชคถัดไป'],
  ['report.previous_year', '上一年', '上一年', 'Previous Year', 'Año anterior', '前年', '지난해', 'ปีก่อนหน้า'],
  ['report.next_year', '下一年', '下一年', 'Next Year', 'Año siguiente', '翌年', '다음 해', 'ปีถัดไป'],
  ['report.previous_month', '上个月', '上個月', 'Previous Month', 'Mes anterior', '前月', '지난달', 'เดือนก่อนหน้า'],
  ['report.next_month', '下个月', '下個月', 'Next Month', 'Mes siguiente', '翌月', '다음 달', 'เดือนถัดไป'],
  ['report.key_years', '关键年份', '關鍵年份', 'Key Years', 'Años clave', '重要な年', '핵심 연도', 'ปีสำคัญ'],
  ['report.key_months', '关键月份', '關鍵月份', 'Key Months', 'Meses clave', '重要な月', '핵심 월', 'เดือนสำคัญ'],
  ['report.key_days', '关键日期', '關鍵日期', 'Key Days', 'Días clave', '重要な日', '핵심 날짜', 'วันสำคัญ'],
];

export const REPORT_COMMON_TREES: PerLanguageTrees = rowsToTrees([...CREDIT_MODAL_ROWS, ...REPORT_LABEL_ROWS]);

/** The singular forms of the report texts that count credits, here and in the ziwei and chat texts. */
export const REPORT_CREDIT_SINGULARS: readonly SingularRow[] = [
  ['common:member.creditModal.confirmAction.generate', 'Use {{cost}} credit to generate', 'Usar {{cost}} crédito para generar'],
  ['common:member.creditModal.confirmAction.regenerate', 'Use {{cost}} credit to generate again', 'Usar {{cost}} crédito para generar de nuevo'],
  ['common:member.creditModal.confirmAction.reserve', 'Use {{cost}} credit to book', 'Usar {{cost}} crédito para reservar'],
  ['common:member.creditModal.confirmAction.save', 'Use {{cost}} credit to save', 'Usar {{cost}} crédito para guardar'],
  ['ziweiDesktop.chatAuthorizationDesc', 'Continue for {{price}} credit/msg · Balance {{balance}}', 'Continúa por {{price}} crédito/mensaje · Saldo {{balance}}'],
  ['ziweiDesktop.chatBatchCost', '{{amount}} credit', '{{amount}} crédito'],
  ['ziweiDesktop.chatQuotaPaid', 'Free quota used · {{price}} credit/msg · Balance {{balance}}', 'Cupo gratis agotado · {{price}} crédito/mensaje · Saldo {{balance}}'],
  ['ziweiDesktop.chatQuotaSpent', 'Spent {{amount}} credit', 'Gastado {{amount}} crédito'],
  ['ziweiDesktop.creditExact', 'Uses {{amount}} credit · Current balance {{balance}}', 'Usa {{amount}} crédito · Saldo actual {{balance}}'],
  ['ziweiDesktop.reportCost', 'Uses {{amount}} credit', 'Usa {{amount}} crédito'],
  ['ziwei:result.costs', '{{amount}} credit', '{{amount}} crédito'],
  ['ziwei:sheet.decadalRange', 'Decade {{min}}–{{max}} yrs', 'Década {{min}}–{{max}} año'],
  ['ziweiDesktop.decadalReportTitle', '{{type}} · from age {{age}}', '{{type}} · desde {{age}} año'],
];
