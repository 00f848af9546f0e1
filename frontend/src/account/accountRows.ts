// Texts of the account workspace: its rows of the `desktop` namespace and its
// parts of the `common` and `mine` namespaces.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow } from '../i18n/desktopRow';
import { rowsToTrees, type PerLanguageTrees } from '../i18n/textTree';

const FRAME_ROWS: readonly DesktopRow[] = [
  ['account.nav.profile', '个人资料', '個人資料', 'Profile', 'Perfil', 'プロフィール', '프로필', 'โปรไฟล์'],
  ['account.nav.wallet', '会员与泓贝', '會員與泓貝', 'Memberships & credits', 'Membresías y créditos', 'メンバーシップと泓貝', '멤버십 및 홍베', 'สมาชิกและเครดิต'],
  ['account.nav.feedback', '我的反馈', '我的意見回饋', 'My feedback', 'Mis comentarios', 'マイフィードバック', '내 피드백', 'ความคิดเห็นของฉัน'],
  ['account.nav.security', '登录与安全', '登入與安全', 'Sign-in & security', 'Inicio de sesión y seguridad', 'ログインとセキュリティ', '로그인 및 보안', 'การเข้าสู่ระบบและความปลอดภัย'],
  ['account.nav.preferences', '偏好与关于', '偏好與關於', 'Preferences & about', 'Preferencias e información', '設定とアプリ情報', '환경설정 및 정보', 'การตั้งค่าและเกี่ยวกับ'],
  ['account.navLabel', '账户分区', '帳戶分區', 'Account sections', 'Secciones de la cuenta', 'アカウントの項目', '계정 항목', 'ส่วนของบัญชี'],
  ['account.desktopHostRequired', '请在岚穹桌面应用中使用账户功能。', '請在嵐穹桌面應用程式中使用帳戶功能。', 'Use the Tevrando desktop app to manage your account.', 'Usa la aplicación de escritorio de Tevrando para gestionar tu cuenta.', 'アカウント機能は Tevrando デスクトップアプリでご利用ください。', '계정 기능은 Tevrando 데스크톱 앱에서 사용하세요.', 'โปรดใช้แอปเดสก์ท็อป Tevrando เพื่อจัดการบัญชี'],
  ['account.notSet', '未设置', '未設定', 'Not set', 'Sin definir', '未設定', '설정 안 됨', 'ยังไม่ได้ตั้งค่า'],
  ['account.loadFailed', '账户资料读取失败，请稍后重试。', '帳戶資料讀取失敗，請稍後重試。', 'Could not load your account. Try again shortly.', 'No se pudo cargar tu cuenta. Inténtalo de nuevo en un momento.', 'アカウント情報を読み込めませんでした。しばらくしてから再試行してください。', '계정 정보를 불러오지 못했습니다. 잠시 후 다시 시도하세요.', 'โหลดข้อมูลบัญชีไม่สำเร็จ โปรดลองอีกครั้งในภายหลัง'],
  ['account.refresh', '刷新账户', '重新整理帳戶', 'Refresh account', 'Actualizar cuenta', 'アカウントを更新', '계정 새로고침', 'รีเฟรชบัญชี'],
  ['account.refreshing', '同步中…', '同步中…', 'Syncing…', 'Sincronizando…', '同期中…', '동기화 중…', 'กำลังซิงค์…'],
  ['account.eyebrow', '我的岚穹', '我的嵐穹', 'My Tevrando', 'Mi Tevrando', 'マイ Tevrando', '나의 Tevrando', 'Tevrando ของฉัน'],
  ['account.title', '账户与设置', '帳戶與設定', 'Account & settings', 'Cuenta y ajustes', 'アカウントと設定', '계정 및 설정', 'บัญชีและการตั้งค่า'],
  ['account.description', '资料、泓贝、反馈和登录方式与移动端及官网同步；本机偏好只保存在这台电脑。', '資料、泓貝、意見回饋和登入方式與行動端及官網同步；本機偏好只儲存在這台電腦。', 'Profile, credits, feedback and sign-in methods sync with mobile and the web; local preferences stay on this computer.', 'Perfil, créditos, comentarios y métodos de acceso se sincronizan con el móvil y la web; las preferencias locales se quedan en este equipo.', 'プロフィール、泓貝、フィードバック、ログイン方法はモバイルとウェブに同期され、端末の設定はこのコンピューターにだけ保存されます。', '프로필, 홍베, 피드백, 로그인 방식은 모바일 및 웹과 동기화되며, 로컬 환경설정은 이 컴퓨터에만 저장됩니다.', 'โปรไฟล์ เครดิต ความคิดเห็น และวิธีเข้าสู่ระบบซิงค์กับมือถือและเว็บ ส่วนการตั้งค่าในเครื่องเก็บไว้ที่คอมพิวเตอร์นี้เท่านั้น'],
  ['account.signInTitle', '登录后管理你的账户', '登入後管理你的帳戶', 'Sign in to manage your account', 'Inicia sesión para gestionar tu cuenta', 'ログインしてアカウントを管理', '로그인하여 계정 관리', 'เข้าสู่ระบบเพื่อจัดการบัญชีของคุณ'],
  ['account.signInDescription', '登录后可编辑资料与出生信息、查看泓贝明细、跟进反馈并管理登录方式。', '登入後可編輯資料與出生資訊、查看泓貝明細、追蹤意見回饋並管理登入方式。', 'Once signed in you can edit your profile and birth details, read your credit history, follow your feedback and manage sign-in methods.', 'Al iniciar sesión podrás editar tu perfil y datos de nacimiento, ver el historial de créditos, seguir tus comentarios y gestionar los métodos de acceso.', 'ログインすると、プロフィールと出生情報の編集、泓貝履歴の確認、フィードバックの確認、ログイン方法の管理ができます。', '로그인하면 프로필과 출생 정보를 편집하고, 홍베 내역을 보고, 피드백을 확인하고, 로그인 방식을 관리할 수 있습니다.', 'เมื่อเข้าสู่ระบบ คุณจะแก้ไขโปรไฟล์และข้อมูลเกิด ดูประวัติเครดิต ติดตามความคิดเห็น และจัดการวิธีเข้าสู่ระบบได้'],
  ['account.signIn', '登录账户', '登入帳戶', 'Sign in', 'Iniciar sesión', 'ログイン', '로그인', 'เข้าสู่ระบบ'],
  ['account.nativeSecurity', '原生安全边界', '原生安全邊界', 'Native security boundary', 'Límite de seguridad nativo', 'ネイティブのセキュリティ境界', '네이티브 보안 경계', 'ขอบเขตความปลอดภัยแบบเนทีฟ'],
  ['account.nativeSecurityHint', '登录凭证只保存在系统钥匙串，页面从不读取令牌。', '登入憑證只儲存在系統鑰匙圈，頁面從不讀取權杖。', 'Your sign-in token lives only in the system keyring; the page never reads it.', 'Tu token de acceso solo se guarda en el llavero del sistema; la página nunca lo lee.', 'ログイン情報はシステムのキーリングにのみ保存され、ページがトークンを読むことはありません。', '로그인 토큰은 시스템 키링에만 저장되며 페이지는 토큰을 읽지 않습니다.', 'โทเค็นการเข้าสู่ระบบเก็บไว้ในพวงกุญแจของระบบเท่านั้น หน้าเว็บไม่เคยอ่านโทเค็น'],
  ['account.close', '关闭', '關閉', 'Close', 'Cerrar', '閉じる', '닫기', 'ปิด'],
  ['account.dismiss', '清除提示', '清除提示', 'Dismiss', 'Descartar', '閉じる', '닫기', 'ปิดข้อความ'],
  ['account.retry', '重试', '重試', 'Retry', 'Reintentar', '再試行', '다시 시도', 'ลองอีกครั้ง'],
];

const OVERVIEW_ROWS: readonly DesktopRow[] = [
  ['account.profileEyebrow', '账户画像', '帳戶概覽', 'Account overview', 'Resumen de la cuenta', 'アカウント概要', '계정 개요', 'ภาพรวมบัญชี'],
  ['account.avatarChange', '更换头像', '更換頭像', 'Change avatar', 'Cambiar avatar', 'アバターを変更', '아바타 변경', 'เปลี่ยนรูปโปรไฟล์'],
  ['account.avatarSaving', '正在审核并上传…', '正在審核並上傳…', 'Checking and uploading…', 'Revisando y subiendo…', '確認してアップロード中…', '확인 및 업로드 중…', 'กำลังตรวจสอบและอัปโหลด…'],
  ['account.avatarSaved', '头像已更新并同步。', '頭像已更新並同步。', 'Avatar updated and synced.', 'Avatar actualizado y sincronizado.', 'アバターを更新して同期しました。', '아바타를 업데이트하고 동기화했습니다.', 'อัปเดตและซิงค์รูปโปรไฟล์แล้ว'],
  ['account.avatarSaveFailed', '头像更新失败，请使用 5MB 以内的 JPG、PNG 或 WebP。', '頭像更新失敗，請使用 5MB 以內的 JPG、PNG 或 WebP。', 'Could not update the avatar. Use a JPG, PNG or WebP file of up to 5 MB.', 'No se pudo actualizar el avatar. Usa un JPG, PNG o WebP de hasta 5 MB.', 'アバターを更新できませんでした。5MB 以内の JPG、PNG、WebP を使用してください。', '아바타를 업데이트하지 못했습니다. 5MB 이하의 JPG, PNG 또는 WebP를 사용하세요.', 'อัปเดตรูปโปรไฟล์ไม่สำเร็จ โปรดใช้ไฟล์ JPG, PNG หรือ WebP ขนาดไม่เกิน 5 MB'],
  ['account.creditsUnit', '泓贝', '泓貝', 'credits', 'créditos', '泓貝', '홍베', 'เครดิต'],
  ['account.monthlyCredits', '会员赠送', '會員贈送', 'Membership credits', 'Créditos de membresía', '会員特典', '멤버십 지급', 'เครดิตสมาชิก'],
  ['account.purchasedCredits', '充值泓贝', '儲值泓貝', 'Purchased credits', 'Créditos comprados', '購入泓貝', '충전 홍베', 'เครดิตที่เติม'],
  ['account.membershipExpiry', '会员有效期', '會員有效期', 'Membership valid until', 'Membresía válida hasta', '会員有効期限', '멤버십 만료일', 'สมาชิกใช้ได้ถึง'],
  ['account.noExpiry', '暂无到期时间', '暫無到期時間', 'No expiry date', 'Sin fecha de vencimiento', '有効期限なし', '만료일 없음', 'ไม่มีวันหมดอายุ'],
  ['account.profileFormEyebrow', '移动端同源资料', '行動端同源資料', 'Same profile as mobile', 'El mismo perfil que en el móvil', 'モバイルと同じプロフィール', '모바일과 같은 프로필', 'โปรไฟล์เดียวกับมือถือ'],
  ['account.profileFormHint', '保存后会同步本人默认命盘；出生信息会影响八字与紫微结果。', '儲存後會同步本人預設命盤；出生資訊會影響八字與紫微結果。', 'Saving also updates your own default chart; birth details change bazi and Zi Wei results.', 'Al guardar también se actualiza tu carta predeterminada; los datos de nacimiento cambian los resultados de Bazi y Zi Wei.', '保存すると本人の既定の命式も更新されます。出生情報は四柱推命と紫微斗数の結果に影響します。', '저장하면 본인 기본 명식도 함께 갱신됩니다. 출생 정보는 사주와 자미두수 결과에 영향을 줍니다.', 'เมื่อบันทึก ผังดวงหลักของคุณจะอัปเดตด้วย ข้อมูลเกิดมีผลต่อผลปาจื้อและจื่อเวย'],
  ['account.dst', '出生时采用夏令时', '出生時採用夏令時間', 'Daylight saving time at birth', 'Horario de verano al nacer', '出生時は夏時間', '출생 시 서머타임 적용', 'ใช้เวลาออมแสงตอนเกิด'],
  ['account.coordinates', '高级：核对经纬度', '進階：核對經緯度', 'Advanced: check coordinates', 'Avanzado: revisar coordenadas', '詳細：緯度経度を確認', '고급: 경위도 확인', 'ขั้นสูง: ตรวจพิกัด'],
  ['account.reset', '撤销修改', '撤銷修改', 'Undo changes', 'Deshacer cambios', '変更を取り消す', '변경 취소', 'ยกเลิกการแก้ไข'],
  ['account.saveProfile', '保存并同步', '儲存並同步', 'Save and sync', 'Guardar y sincronizar', '保存して同期', '저장 및 동기화', 'บันทึกและซิงค์'],
  ['account.saving', '处理中…', '處理中…', 'Working…', 'Procesando…', '処理中…', '처리 중…', 'กำลังดำเนินการ…'],
  ['account.profileSaved', '个人资料已同步到移动端和官网。', '個人資料已同步到行動端和官網。', 'Profile synced to mobile and the web.', 'Perfil sincronizado con el móvil y la web.', 'プロフィールをモバイルとウェブに同期しました。', '프로필을 모바일과 웹에 동기화했습니다.', 'ซิงค์โปรไฟล์ไปยังมือถือและเว็บแล้ว'],
  ['account.profileSaveFailed', '个人资料保存失败，请重试。', '個人資料儲存失敗，請重試。', 'Could not save the profile. Try again.', 'No se pudo guardar el perfil. Inténtalo de nuevo.', 'プロフィールを保存できませんでした。再試行してください。', '프로필을 저장하지 못했습니다. 다시 시도하세요.', 'บันทึกโปรไฟล์ไม่สำเร็จ โปรดลองอีกครั้ง'],
  ['account.validation.nameRequired', '请输入昵称。', '請輸入暱稱。', 'Enter a nickname.', 'Introduce un apodo.', 'ニックネームを入力してください。', '닉네임을 입력하세요.', 'โปรดใส่ชื่อเล่น'],
  ['account.validation.nameTooLong', '昵称不能超过 50 个字符。', '暱稱不能超過 50 個字元。', 'The nickname can have at most 50 characters.', 'El apodo puede tener como máximo 50 caracteres.', 'ニックネームは 50 文字以内にしてください。', '닉네임은 50자 이하여야 합니다.', 'ชื่อเล่นต้องไม่เกิน 50 ตัวอักษร'],
  ['account.validation.timezoneInvalid', '请输入有效的 IANA 时区。', '請輸入有效的 IANA 時區。', 'Enter a valid IANA time zone.', 'Introduce una zona horaria IANA válida.', '有効な IANA タイムゾーンを入力してください。', '유효한 IANA 시간대를 입력하세요.', 'โปรดใส่เขตเวลา IANA ที่ถูกต้อง'],
  ['account.validation.birthInvalid', '出生时间无效，或该时间在所选时区不存在。', '出生時間無效，或該時間在所選時區不存在。', 'The birth time is invalid or does not exist in the chosen time zone.', 'La hora de nacimiento no es válida o no existe en la zona horaria elegida.', '出生時刻が無効か、選択したタイムゾーンに存在しない時刻です。', '출생 시간이 잘못되었거나 선택한 시간대에 존재하지 않는 시간입니다.', 'เวลาเกิดไม่ถูกต้อง หรือไม่มีอยู่จริงในเขตเวลาที่เลือก'],
  ['account.validation.coordinatesInvalid', '经纬度超出有效范围。', '經緯度超出有效範圍。', 'The coordinates are out of range.', 'Las coordenadas están fuera de rango.', '緯度経度が有効範囲外です。', '경위도가 유효 범위를 벗어났습니다.', 'พิกัดอยู่นอกช่วงที่ใช้ได้'],
  ['account.validation.longitudeRequired', '使用真太阳时需要有效经度。', '使用真太陽時需要有效經度。', 'True solar time needs a valid longitude.', 'La hora solar verdadera necesita una longitud válida.', '真太陽時には有効な経度が必要です。', '진태양시를 사용하려면 유효한 경도가 필요합니다.', 'เวลาสุริยะจริงต้องมีลองจิจูดที่ถูกต้อง'],
  ['account.validation.locationTooLong', '出生地内容过长或包含无效字符。', '出生地內容過長或包含無效字元。', 'The birthplace is too long or has invalid characters.', 'El lugar de nacimiento es demasiado largo o tiene caracteres no válidos.', '出生地が長すぎるか、無効な文字を含んでいます。', '출생지가 너무 길거나 잘못된 문자가 있습니다.', 'สถานที่เกิดยาวเกินไปหรือมีอักขระที่ใช้ไม่ได้'],
];

const WALLET_ROWS: readonly DesktopRow[] = [
  ['account.wallet.balanceComposition', '会员赠送 {{monthly}} · 充值 {{purchased}}', '會員贈送 {{monthly}} · 儲值 {{purchased}}', 'Membership {{monthly}} · Purchased {{purchased}}', 'Membresía {{monthly}} · Comprados {{purchased}}', '会員特典 {{monthly}} · 購入 {{purchased}}', '멤버십 {{monthly}} · 충전 {{purchased}}', 'สมาชิก {{monthly}} · เติม {{purchased}}'],
  ['account.wallet.eyebrow', '账户流水', '帳戶流水', 'Account ledger', 'Movimientos de la cuenta', '利用履歴', '계정 내역', 'รายการเดินบัญชี'],
  ['account.wallet.title', '泓贝收支明细', '泓貝收支明細', 'Credit history', 'Historial de créditos', '泓貝履歴', '홍베 내역', 'ประวัติเครดิต'],
  ['account.wallet.filter.all', '全部', '全部', 'All', 'Todo', 'すべて', '전체', 'ทั้งหมด'],
  ['account.wallet.filter.earn', '获得', '獲得', 'Earned', 'Ganados', '獲得', '획득', 'ได้รับ'],
  ['account.wallet.filter.spend', '支出', '支出', 'Spent', 'Gastados', '使用', '사용', 'ใช้ไป'],
  ['account.wallet.loadFailed', '泓贝明细读取失败。', '泓貝明細讀取失敗。', 'Could not load the credit history.', 'No se pudo cargar el historial de créditos.', '泓貝履歴を読み込めませんでした。', '홍베 내역을 불러오지 못했습니다.', 'โหลดประวัติเครดิตไม่สำเร็จ'],
  ['account.wallet.unknown', '泓贝变动', '泓貝變動', 'Credit change', 'Cambio de créditos', '泓貝の変動', '홍베 변동', 'การเปลี่ยนแปลงเครดิต'],
  ['account.wallet.empty', '当前筛选下还没有泓贝记录。', '目前篩選下還沒有泓貝紀錄。', 'No credit records for this filter yet.', 'Aún no hay movimientos con este filtro.', 'この条件の泓貝履歴はまだありません。', '이 필터에 해당하는 홍베 내역이 아직 없습니다.', 'ยังไม่มีรายการเครดิตสำหรับตัวกรองนี้'],
  ['account.wallet.loading', '正在读取明细…', '正在讀取明細…', 'Loading history…', 'Cargando historial…', '履歴を読み込み中…', '내역을 불러오는 중…', 'กำลังโหลดประวัติ…'],
];

const SECURITY_ROWS: readonly DesktopRow[] = [
  ['account.securityEyebrow', '身份凭证', '身分憑證', 'Credentials', 'Credenciales', '認証情報', '인증 정보', 'ข้อมูลยืนยันตัวตน'],
  ['account.securityTitle', '登录方式', '登入方式', 'Sign-in methods', 'Métodos de acceso', 'ログイン方法', '로그인 방식', 'วิธีเข้าสู่ระบบ'],
  ['account.securityHint', '手机号与邮箱修改后，移动端、官网和桌面端会共用新绑定。', '手機號碼與信箱修改後，行動端、官網和桌面端會共用新綁定。', 'After a change, mobile, the web and desktop all use the new phone number or e-mail address.', 'Tras el cambio, el móvil, la web y el escritorio usan el nuevo teléfono o correo.', '変更後は、モバイル、ウェブ、デスクトップのすべてで新しい電話番号またはメールアドレスを使います。', '변경 후에는 모바일, 웹, 데스크톱 모두 새 휴대폰 번호 또는 이메일을 사용합니다.', 'หลังเปลี่ยน มือถือ เว็บ และเดสก์ท็อปจะใช้เบอร์โทรหรืออีเมลใหม่ร่วมกัน'],
  ['account.notBound', '未绑定', '未綁定', 'Not linked', 'Sin vincular', '未登録', '연결 안 됨', 'ยังไม่ได้ผูก'],
  ['account.binding.title', '修改{{method}}', '修改{{method}}', 'Change {{method}}', 'Cambiar {{method}}', '{{method}}を変更', '{{method}} 변경', 'เปลี่ยน{{method}}'],
  ['account.binding.phone', '手机号', '手機號碼', 'phone number', 'teléfono', '電話番号', '휴대폰 번호', 'เบอร์โทรศัพท์'],
  ['account.binding.email', '邮箱', '信箱', 'e-mail address', 'correo electrónico', 'メールアドレス', '이메일', 'อีเมล'],
  ['account.binding.destination', '新的绑定', '新的綁定', 'New value', 'Nuevo valor', '新しい登録先', '새 연결 정보', 'ข้อมูลใหม่'],
  ['account.binding.code', '验证码', '驗證碼', 'Verification code', 'Código de verificación', '認証コード', '인증 코드', 'รหัสยืนยัน'],
  ['account.binding.invalid', '请输入有效的绑定信息。', '請輸入有效的綁定資訊。', 'Enter a valid phone number or e-mail address.', 'Introduce un teléfono o correo válido.', '有効な電話番号またはメールアドレスを入力してください。', '유효한 휴대폰 번호나 이메일을 입력하세요.', 'โปรดใส่เบอร์โทรหรืออีเมลที่ถูกต้อง'],
  ['account.binding.unchanged', '新绑定不能与当前账号相同。', '新綁定不能與目前帳號相同。', 'The new value must differ from the current one.', 'El nuevo valor debe ser distinto del actual.', '現在と同じ登録先は使えません。', '새 연결 정보는 현재와 달라야 합니다.', 'ข้อมูลใหม่ต้องไม่ซ้ำกับของเดิม'],
  ['account.binding.sendCode', '发送验证码', '傳送驗證碼', 'Send code', 'Enviar código', 'コードを送信', '인증 코드 보내기', 'ส่งรหัส'],
  ['account.binding.codeSent', '验证码已发送，有效期 5 分钟。', '驗證碼已傳送，有效期 5 分鐘。', 'Code sent. It is valid for 5 minutes.', 'Código enviado. Es válido durante 5 minutos.', '認証コードを送信しました。有効期限は 5 分です。', '인증 코드를 보냈습니다. 5분 동안 유효합니다.', 'ส่งรหัสแล้ว ใช้ได้ 5 นาที'],
  ['account.binding.codeFailed', '验证码发送失败，请稍后重试。', '驗證碼傳送失敗，請稍後重試。', 'Could not send the code. Try again shortly.', 'No se pudo enviar el código. Inténtalo de nuevo en un momento.', '認証コードを送信できませんでした。しばらくしてから再試行してください。', '인증 코드를 보내지 못했습니다. 잠시 후 다시 시도하세요.', 'ส่งรหัสไม่สำเร็จ โปรดลองอีกครั้งในภายหลัง'],
  ['account.binding.codeInvalid', '请输入 6 位验证码。', '請輸入 6 位驗證碼。', 'Enter the 6-digit code.', 'Introduce el código de 6 dígitos.', '6 桁の認証コードを入力してください。', '6자리 인증 코드를 입력하세요.', 'โปรดใส่รหัส 6 หลัก'],
  ['account.binding.confirm', '验证并更新', '驗證並更新', 'Verify and update', 'Verificar y actualizar', '確認して更新', '확인 후 변경', 'ยืนยันและอัปเดต'],
  ['account.binding.updated', '登录方式已更新。', '登入方式已更新。', 'Sign-in method updated.', 'Método de acceso actualizado.', 'ログイン方法を更新しました。', '로그인 방식을 변경했습니다.', 'อัปเดตวิธีเข้าสู่ระบบแล้ว'],
  ['account.binding.updateFailed', '绑定更新失败，请核对验证码。', '綁定更新失敗，請核對驗證碼。', 'Could not update. Check the code.', 'No se pudo actualizar. Revisa el código.', '更新できませんでした。認証コードを確認してください。', '변경하지 못했습니다. 인증 코드를 확인하세요.', 'อัปเดตไม่สำเร็จ โปรดตรวจสอบรหัส'],
  ['account.privacyTitle', '桌面安全说明', '桌面安全說明', 'Desktop security', 'Seguridad en el escritorio', 'デスクトップのセキュリティ', '데스크톱 보안 안내', 'ความปลอดภัยบนเดสก์ท็อป'],
  ['account.keychainTitle', '会话保存在系统钥匙串，不写入普通文件。', '工作階段儲存在系統鑰匙圈，不寫入一般檔案。', 'Your session is kept in the system keyring, never in a plain file.', 'Tu sesión se guarda en el llavero del sistema, nunca en un archivo normal.', 'セッションはシステムのキーリングに保存され、通常のファイルには書き込まれません。', '세션은 일반 파일이 아닌 시스템 키링에 보관됩니다.', 'เซสชันเก็บไว้ในพวงกุญแจของระบบ ไม่เขียนลงไฟล์ทั่วไป'],
  ['account.apiBoundaryTitle', '令牌只发往岚穹服务，页面无法读取。', '權杖只傳往嵐穹服務，頁面無法讀取。', 'The token goes only to the Tevrando service; the page cannot read it.', 'El token solo se envía al servicio de Tevrando; la página no puede leerlo.', 'トークンは Tevrando のサービスにだけ送られ、ページからは読めません。', '토큰은 Tevrando 서비스로만 전송되며 페이지는 읽을 수 없습니다.', 'โทเค็นส่งไปยังบริการ Tevrando เท่านั้น หน้าเว็บอ่านไม่ได้'],
  ['account.signOut', '当前会话', '目前工作階段', 'Current session', 'Sesión actual', '現在のセッション', '현재 세션', 'เซสชันปัจจุบัน'],
  ['account.signOutConfirm', '确定从这台电脑退出登录吗？', '確定從這台電腦登出嗎？', 'Sign out on this computer?', '¿Cerrar sesión en este equipo?', 'このコンピューターからログアウトしますか？', '이 컴퓨터에서 로그아웃할까요?', 'ออกจากระบบบนคอมพิวเตอร์เครื่องนี้ใช่ไหม'],
  ['account.closure.title', '账户注销', '帳戶註銷', 'Close account', 'Cerrar la cuenta', 'アカウントの削除', '계정 탈퇴', 'ปิดบัญชี'],
  ['account.closure.pending', '{{date}} 注销；在此之前可以撤销。', '{{date}} 註銷；在此之前可以撤銷。', 'Closes on {{date}}; you can withdraw until then.', 'Se cerrará el {{date}}; puedes retirarlo hasta entonces.', '{{date}} に削除されます。それまでは取り消せます。', '{{date}}에 탈퇴됩니다. 그 전까지 철회할 수 있습니다.', 'จะปิดบัญชีวันที่ {{date}} ยกเลิกได้ก่อนถึงวันนั้น'],
  ['account.closure.cancel', '撤销账户注销', '撤銷帳戶註銷', 'Withdraw closure', 'Retirar el cierre', '削除を取り消す', '탈퇴 철회', 'ยกเลิกการปิดบัญชี'],
  ['account.closure.hint', '提交后进入 7 天撤销期，到期后账户及关联数据将按服务规则删除。', '提交後進入 7 天撤銷期，到期後帳戶及關聯資料將依服務規則刪除。', 'A request starts a 7-day withdrawal period; after it the account and its data are deleted under the service rules.', 'La solicitud abre un plazo de 7 días para retirarla; después, la cuenta y sus datos se eliminan según las normas del servicio.', '申請後 7 日間は取り消せます。期限後、アカウントと関連データはサービス規約に従って削除されます。', '신청 후 7일 동안 철회할 수 있으며, 기간이 지나면 계정과 관련 데이터가 서비스 규칙에 따라 삭제됩니다.', 'หลังส่งคำขอจะมีเวลา 7 วันให้ยกเลิก จากนั้นบัญชีและข้อมูลที่เกี่ยวข้องจะถูกลบตามกฎของบริการ'],
  ['account.closure.cancelled', '账户注销已撤销。', '帳戶註銷已撤銷。', 'Account closure withdrawn.', 'Cierre de la cuenta retirado.', 'アカウント削除を取り消しました。', '계정 탈퇴를 철회했습니다.', 'ยกเลิกการปิดบัญชีแล้ว'],
  ['account.closure.cancelFailed', '无法撤销账户注销，请重试。', '無法撤銷帳戶註銷，請重試。', 'Could not withdraw the closure. Try again.', 'No se pudo retirar el cierre. Inténtalo de nuevo.', '削除を取り消せませんでした。再試行してください。', '탈퇴를 철회하지 못했습니다. 다시 시도하세요.', 'ยกเลิกการปิดบัญชีไม่สำเร็จ โปรดลองอีกครั้ง'],
  ['account.closure.confirmTitle', '确认申请注销账户', '確認申請註銷帳戶', 'Request account closure', 'Solicitar el cierre de la cuenta', 'アカウント削除の申請', '계정 탈퇴 신청 확인', 'ยืนยันคำขอปิดบัญชี'],
  ['account.closure.warning', '这会影响移动端、官网和桌面端的同一账号。请先导出你需要保留的内容。', '這會影響行動端、官網和桌面端的同一帳號。請先匯出你需要保留的內容。', 'This affects the same account on mobile, the web and desktop. Export anything you want to keep first.', 'Afecta a la misma cuenta en el móvil, la web y el escritorio. Exporta antes lo que quieras conservar.', 'モバイル、ウェブ、デスクトップの同じアカウントに影響します。残したい内容は先に書き出してください。', '모바일, 웹, 데스크톱의 같은 계정에 영향을 줍니다. 보관할 내용은 먼저 내보내세요.', 'การนี้มีผลกับบัญชีเดียวกันบนมือถือ เว็บ และเดสก์ท็อป โปรดส่งออกสิ่งที่ต้องการเก็บไว้ก่อน'],
  ['account.closure.typeConfirm', '手动输入 CONFIRM 继续', '手動輸入 CONFIRM 繼續', 'Type CONFIRM to continue', 'Escribe CONFIRM para continuar', '続けるには CONFIRM と入力', '계속하려면 CONFIRM을 입력하세요', 'พิมพ์ CONFIRM เพื่อดำเนินการต่อ'],
  ['account.closure.confirm', '申请注销', '申請註銷', 'Request closure', 'Solicitar cierre', '削除を申請', '탈퇴 신청', 'ขอปิดบัญชี'],
  ['account.closure.scheduled', '账户注销已提交，7 天内可以撤销。', '帳戶註銷已提交，7 天內可以撤銷。', 'Closure requested. You can withdraw it within 7 days.', 'Cierre solicitado. Puedes retirarlo en 7 días.', '削除を申請しました。7 日以内なら取り消せます。', '탈퇴를 신청했습니다. 7일 이내에 철회할 수 있습니다.', 'ส่งคำขอปิดบัญชีแล้ว ยกเลิกได้ภายใน 7 วัน'],
  ['account.closure.failed', '账户注销申请失败，请重试。', '帳戶註銷申請失敗，請重試。', 'Could not request the closure. Try again.', 'No se pudo solicitar el cierre. Inténtalo de nuevo.', '削除を申請できませんでした。再試行してください。', '탈퇴를 신청하지 못했습니다. 다시 시도하세요.', 'ส่งคำขอปิดบัญชีไม่สำเร็จ โปรดลองอีกครั้ง'],
];

const PREFERENCE_ROWS: readonly DesktopRow[] = [
  ['account.aboutEyebrow', '应用信息', '應用程式資訊', 'App information', 'Información de la aplicación', 'アプリ情報', '앱 정보', 'ข้อมูลแอป'],
  ['account.aboutHint', '版本、渠道与服务环境，反馈问题时可一并提供。', '版本、管道與服務環境，回報問題時可一併提供。', 'Version, channel and service origin, useful when you report a problem.', 'Versión, canal y servicio; útiles al informar de un problema.', 'バージョン、配布チャネル、サービス環境です。問題の報告時に添えてください。', '버전, 배포 채널, 서비스 환경입니다. 문제를 알릴 때 함께 알려 주세요.', 'เวอร์ชัน ช่องทาง และบริการ ใช้ประกอบเมื่อแจ้งปัญหา'],
  ['account.platform', '运行平台', '執行平台', 'Platform', 'Plataforma', '実行環境', '플랫폼', 'แพลตฟอร์ม'],
  ['account.channel', '分发渠道', '發行管道', 'Distribution channel', 'Canal de distribución', '配布チャネル', '배포 채널', 'ช่องทางเผยแพร่'],
  ['account.apiEnvironment', '服务环境', '服務環境', 'Service origin', 'Servicio', 'サービス環境', '서비스 환경', 'บริการ'],
];

export const ACCOUNT_ROWS: readonly DesktopRow[] = [...FRAME_ROWS, ...OVERVIEW_ROWS, ...WALLET_ROWS, ...SECURITY_ROWS, ...PREFERENCE_ROWS];

const COMMON_ROWS: readonly DesktopRow[] = [
  ['profile.editTitle', '编辑资料', '編輯資料', 'Edit profile', 'Editar perfil', 'プロフィールを編集', '프로필 편집', 'แก้ไขโปรไฟล์'],
  ['profile.nickname', '昵称', '暱稱', 'Nickname', 'Apodo', 'ニックネーム', '닉네임', 'ชื่อเล่น'],
  ['profile.gender', '性别', '性別', 'Gender', 'Género', '性別', '성별', 'เพศ'],
  ['profile.male', '男', '男', 'Male', 'Hombre', '男性', '남성', 'ชาย'],
  ['profile.female', '女', '女', 'Female', 'Mujer', '女性', '여성', 'หญิง'],
  ['profile.birthday', '生日(阳历)', '生日(陽曆)', 'Birthday (Gregorian)', 'Cumpleaños (gregoriano)', '誕生日（新暦）', '생일(양력)', 'วันเกิด (สุริยคติ)'],
  ['profile.timezone', '出生地时区', '出生地時區', 'Birthplace time zone', 'Zona horaria del lugar de nacimiento', '出生地のタイムゾーン', '출생지 시간대', 'เขตเวลาของสถานที่เกิด'],
  ['profile.birthplace', '出生地', '出生地', 'Birthplace', 'Lugar de nacimiento', '出生地', '출생지', 'สถานที่เกิด'],
  ['profile.selectRegion', '选择出生地', '選擇出生地', 'Choose birthplace', 'Elegir lugar de nacimiento', '出生地を選択', '출생지 선택', 'เลือกสถานที่เกิด'],
  ['profile.useTrueSun', '使用真太阳时', '使用真太陽時', 'Use true solar time', 'Usar la hora solar verdadera', '真太陽時を使う', '진태양시 사용', 'ใช้เวลาสุริยะจริง'],
  ['profile.longitude', '经度', '經度', 'Longitude', 'Longitud', '経度', '경도', 'ลองจิจูด'],
  ['profile.latitude', '纬度', '緯度', 'Latitude', 'Latitud', '緯度', '위도', 'ละติจูด'],
  ['profile.birthdayModifyLimitMessage', '生日修改次数已达今日上限（3次），请明天再试。这是为了防止频繁修改生日后生成报告导致的数据不准确。', '生日修改次數已達今日上限（3次），請明天再試。這是為了防止頻繁修改生日後產生報告導致的資料不準確。', 'You have changed your birthday 3 times today, the daily limit. Try again tomorrow; frequent changes would make generated reports inaccurate.', 'Ya cambiaste tu cumpleaños 3 veces hoy, el límite diario. Vuelve a intentarlo mañana; los cambios frecuentes harían imprecisos los informes.', '本日の誕生日変更は上限（3回）に達しました。明日もう一度お試しください。頻繁な変更でレポートが不正確になるのを防ぐためです。', '오늘 생일 변경 한도(3회)에 도달했습니다. 내일 다시 시도하세요. 잦은 변경으로 보고서가 부정확해지는 것을 막기 위한 것입니다.', 'วันนี้แก้ไขวันเกิดครบ 3 ครั้งแล้ว โปรดลองใหม่พรุ่งนี้ เพื่อป้องกันรายงานคลาดเคลื่อนจากการแก้ไขบ่อย'],
  ['profile.updatePhone', '修改手机号', '修改手機號碼', 'Change phone number', 'Cambiar teléfono', '電話番号を変更', '휴대폰 번호 변경', 'เปลี่ยนเบอร์โทรศัพท์'],
  ['profile.updateEmail', '修改邮箱', '修改信箱', 'Change e-mail', 'Cambiar correo', 'メールアドレスを変更', '이메일 변경', 'เปลี่ยนอีเมล'],
  ['profile.deleteAccount', '注销账号', '註銷帳號', 'Close account', 'Cerrar cuenta', 'アカウントを削除', '계정 탈퇴', 'ปิดบัญชี'],
  ['signin.invalidChinesePhone', '请输入正确的中国大陆手机号', '請輸入正確的中國大陸手機號碼', 'Enter a valid mainland China mobile number', 'Introduce un móvil válido de China continental', '正しい中国本土の携帯番号を入力してください', '올바른 중국 본토 휴대폰 번호를 입력하세요', 'โปรดใส่เบอร์มือถือจีนแผ่นดินใหญ่ที่ถูกต้อง'],
  ['signin.invalidEmail', '请输入正确的邮箱', '請輸入正確的信箱', 'Enter a valid e-mail address', 'Introduce un correo válido', '正しいメールアドレスを入力してください', '올바른 이메일을 입력하세요', 'โปรดใส่อีเมลที่ถูกต้อง'],
  ['languages.selectLanguage', '选择语言', '選擇語言', 'Select language', 'Seleccionar idioma', '言語を選択', '언어 선택', 'เลือกภาษา'],
];

const MINE_ROWS: readonly DesktopRow[] = [
  ['member.diamondMember', '钻石会员', '鑽石會員', 'Diamond member', 'Miembro diamante', 'ダイヤモンド会員', '다이아몬드 회원', 'สมาชิกเพชร'],
  ['member.goldMember', '黄金会员', '黃金會員', 'Gold member', 'Miembro oro', 'ゴールド会員', '골드 회원', 'สมาชิกทอง'],
  ['member.normalMember', '普通会员', '普通會員', 'Standard member', 'Miembro estándar', '一般会員', '일반 회원', 'สมาชิกทั่วไป'],
  ['member.pointsBalance', '泓贝余额', '泓貝餘額', 'Credit balance', 'Saldo de créditos', '泓貝残高', '홍베 잔액', 'ยอดเครดิต'],
  ['menu.privacy', '隐私政策', '隱私權政策', 'Privacy policy', 'Política de privacidad', 'プライバシーポリシー', '개인정보 처리방침', 'นโยบายความเป็นส่วนตัว'],
  ['menu.agreement', '用户协议', '使用者協議', 'User agreement', 'Acuerdo de usuario', '利用規約', '이용약관', 'ข้อตกลงผู้ใช้'],
  ['menu.about', '关于我们', '關於我們', 'About us', 'Acerca de', 'アプリについて', '앱 정보', 'เกี่ยวกับเรา'],
  ['logout', '退出登录', '登出', 'Sign out', 'Cerrar sesión', 'ログアウト', '로그아웃', 'ออกจากระบบ'],
  ['version', '版本号', '版本號', 'Version', 'Versión', 'バージョン', '버전', 'เวอร์ชัน'],
];

/** The account's part of the `common` namespace, per language. */
export const ACCOUNT_COMMON_TREES: PerLanguageTrees = rowsToTrees(COMMON_ROWS);

/** The `mine` namespace, per language. */
export const ACCOUNT_MINE_TREES: PerLanguageTrees = rowsToTrees(MINE_ROWS);
