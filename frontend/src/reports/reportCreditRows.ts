// Texts of the credit confirmation before a report: its rows of the `desktop`
// namespace. Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow } from '../i18n/desktopRow';

export const REPORT_CREDIT_ROWS: readonly DesktopRow[] = [
  ['reportCredit.title', '确认生成报告', '確認生成報告', 'Confirm the report', 'Confirmar el informe', 'レポート作成の確認', '보고서 생성 확인', 'ยืนยันการสร้างรายงาน'],
  ['reportCredit.balance', '当前积分', '目前積分', 'Your credits', 'Tus créditos', '保有クレジット', '보유 크레딧', 'เครดิตของคุณ'],
  ['reportCredit.price', '本次消耗', '本次消耗', 'This report costs', 'Este informe cuesta', '今回の消費', '이번 사용량', 'รายงานนี้ใช้'],
  ['reportCredit.shortage', '还差', '還差', 'Still missing', 'Faltan', '不足分', '부족분', 'ยังขาด'],
  ['reportCredit.insufficient', '积分不足，请充值后再试', '積分不足，請儲值後再試', 'Not enough credits; top up and try again', 'No tienes créditos suficientes; recarga e inténtalo de nuevo', 'クレジットが足りません。チャージしてから再度お試しください', '크레딧이 부족합니다. 충전 후 다시 시도하세요', 'เครดิตไม่พอ โปรดเติมแล้วลองอีกครั้ง'],
  ['reportCredit.unknown', '—', '—', '—', '—', '—', '—', '—'],
  ['reportCredit.cancel', '取消', '取消', 'Cancel', 'Cancelar', 'キャンセル', '취소', 'ยกเลิก'],
  ['reportCredit.confirm', '确认生成', '確認生成', 'Write the report', 'Redactar el informe', '作成する', '생성하기', 'สร้างรายงาน'],
  ['reportCredit.busy', '提交中…', '提交中…', 'Sending…', 'Enviando…', '送信中…', '보내는 중…', 'กำลังส่ง…'],
];
