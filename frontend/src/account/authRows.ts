// Rows of the sign-in dialog. `auth.form.signIn` is shared with the frame
// and lives in i18n/frameRows.ts.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';

export const AUTH_ROWS: readonly DesktopRow[] = [
  // Frame of the dialog.
  ['auth.eyebrow', '岚穹账号', '嵐穹帳號', 'Tevrando account', 'Cuenta de Tevrando', 'Tevrando アカウント', 'Tevrando 계정', 'บัญชี Tevrando'],
  ['auth.title', '登录 / 注册岚穹桌面版', '登入／註冊嵐穹桌面版', 'Sign in or register for Tevrando Desktop', 'Inicia sesión o regístrate en Tevrando Desktop', 'Tevrando デスクトップにログイン／登録', 'Tevrando 데스크톱 로그인 / 가입', 'เข้าสู่ระบบหรือลงทะเบียน Tevrando Desktop'],
  ['auth.close', '关闭', '關閉', 'Close', 'Cerrar', '閉じる', '닫기', 'ปิด'],
  ['auth.method.label', '登录方式', '登入方式', 'Sign-in method', 'Método de inicio de sesión', 'ログイン方法', '로그인 방법', 'วิธีเข้าสู่ระบบ'],
  ['auth.method.qr', '扫码登录', '掃碼登入', 'QR code', 'Código QR', 'QR コード', 'QR 코드', 'สแกน QR'],
  ['auth.method.email', '邮箱登录', '電子郵件登入', 'Email', 'Correo', 'メール', '이메일', 'อีเมล'],
  ['auth.method.phone', '手机登录', '手機登入', 'Phone', 'Teléfono', '電話番号', '휴대폰', 'โทรศัพท์'],
  ['auth.phoneConfirm', '手机确认后才会签发登录会话', '手機確認後才會簽發登入工作階段', 'A session is issued only after you approve on your phone', 'La sesión solo se emite cuando confirmas en tu teléfono', 'スマートフォンで承認した後にのみセッションが発行されます', '휴대폰에서 승인한 후에만 세션이 발급됩니다', 'เซสชันจะออกให้หลังจากคุณยืนยันบนโทรศัพท์เท่านั้น'],
  ['auth.keychain', '令牌只保存在系统密钥链中', '權杖只儲存在系統鑰匙圈中', 'The token stays in the system credential vault', 'El token permanece en el almacén de credenciales del sistema', 'トークンはシステムの資格情報保管庫にのみ保存されます', '토큰은 시스템 자격 증명 보관소에만 저장됩니다', 'โทเค็นถูกเก็บไว้ในคลังข้อมูลรับรองของระบบเท่านั้น'],
  ['auth.fallback', '扫码不可用时，可改用手机号或邮箱验证码登录。', '掃碼無法使用時，可改用手機號碼或電子郵件驗證碼登入。', 'If QR sign-in is unavailable, use a code sent to your phone or email.', 'Si el código QR no está disponible, usa un código enviado a tu teléfono o correo.', 'QR ログインを使えない場合は、電話番号かメールに届くコードでログインできます。', 'QR 로그인을 사용할 수 없으면 휴대폰이나 이메일로 받은 코드로 로그인하세요.', 'หากใช้ QR ไม่ได้ ให้ใช้รหัสที่ส่งไปยังโทรศัพท์หรืออีเมลแทน'],

  // QR tab: one title and one detail per phase.
  ['auth.phase.checking.title', '正在准备安全登录', '正在準備安全登入', 'Preparing secure sign-in', 'Preparando el inicio de sesión seguro', '安全なログインを準備しています', '보안 로그인을 준비하는 중', 'กำลังเตรียมการเข้าสู่ระบบอย่างปลอดภัย'],
  ['auth.phase.checking.detail', '正在确认桌面扫码服务能力…', '正在確認桌面掃碼服務能力…', 'Checking desktop QR sign-in availability…', 'Comprobando si el inicio de sesión con QR está disponible…', 'デスクトップの QR ログインが使えるか確認しています…', '데스크톱 QR 로그인을 사용할 수 있는지 확인하는 중…', 'กำลังตรวจสอบว่าใช้การเข้าสู่ระบบด้วย QR บนเดสก์ท็อปได้หรือไม่…'],
  ['auth.phase.pending.title', '等待扫码', '等待掃碼', 'Waiting to be scanned', 'Esperando el escaneo', 'スキャン待ち', '스캔 대기 중', 'รอการสแกน'],
  ['auth.phase.pending.detail', '打开岚穹 App，扫描二维码并在手机上确认登录。', '開啟嵐穹 App，掃描 QR 碼並在手機上確認登入。', 'Open the Tevrando app, scan this code, then approve on your phone.', 'Abre la app de Tevrando, escanea este código y confirma en tu teléfono.', 'Tevrando アプリでこのコードをスキャンし、スマートフォンで承認してください。', 'Tevrando 앱으로 이 코드를 스캔한 뒤 휴대폰에서 승인하세요.', 'เปิดแอป Tevrando สแกนรหัสนี้ แล้วยืนยันบนโทรศัพท์'],
  ['auth.phase.scanned.title', '已扫码，请在手机确认', '已掃碼，請在手機確認', 'Scanned — approve on your phone', 'Escaneado: confirma en tu teléfono', 'スキャン済み — スマートフォンで承認してください', '스캔됨 — 휴대폰에서 승인하세요', 'สแกนแล้ว — โปรดยืนยันบนโทรศัพท์'],
  ['auth.phase.scanned.detail', '确认前不会向这台电脑签发登录会话。', '確認前不會向這台電腦簽發登入工作階段。', 'No session is issued to this computer until you approve.', 'No se emite ninguna sesión para este equipo hasta que confirmes.', '承認するまで、このコンピューターにセッションは発行されません。', '승인하기 전에는 이 컴퓨터에 세션이 발급되지 않습니다.', 'จะไม่มีการออกเซสชันให้คอมพิวเตอร์เครื่องนี้จนกว่าคุณจะยืนยัน'],
  ['auth.phase.success.title', '登录成功', '登入成功', 'Signed in', 'Sesión iniciada', 'ログインしました', '로그인했습니다', 'เข้าสู่ระบบแล้ว'],
  ['auth.phase.success.detail', '会话已写入系统密钥链，网页层不会接触令牌。', '工作階段已寫入系統鑰匙圈，網頁層不會接觸權杖。', 'The session is stored in the system credential vault; the WebView never receives the token.', 'La sesión se guarda en el almacén de credenciales del sistema; la WebView nunca recibe el token.', 'セッションはシステムの資格情報保管庫に保存され、WebView がトークンを受け取ることはありません。', '세션은 시스템 자격 증명 보관소에 저장되며 WebView는 토큰을 받지 않습니다.', 'เซสชันถูกเก็บไว้ในคลังข้อมูลรับรองของระบบ และ WebView จะไม่ได้รับโทเค็น'],
  ['auth.phase.expired.title', '二维码已过期', 'QR 碼已過期', 'QR code expired', 'El código QR caducó', 'QR コードの有効期限が切れました', 'QR 코드가 만료되었습니다', 'รหัส QR หมดอายุแล้ว'],
  ['auth.phase.expired.detail', '为保护账号安全，请刷新二维码后重新扫码。', '為保護帳號安全，請重新整理 QR 碼後再次掃碼。', 'Refresh the code and scan again to protect your account.', 'Actualiza el código y vuelve a escanearlo para proteger tu cuenta.', 'アカウント保護のため、コードを更新してもう一度スキャンしてください。', '계정 보호를 위해 코드를 새로 고친 뒤 다시 스캔하세요.', 'โปรดรีเฟรชรหัสแล้วสแกนอีกครั้งเพื่อปกป้องบัญชีของคุณ'],
  ['auth.phase.rejected.title', '本次登录未确认', '本次登入未確認', 'Sign-in was not approved', 'El inicio de sesión no se aprobó', 'ログインは承認されませんでした', '로그인이 승인되지 않았습니다', 'การเข้าสู่ระบบไม่ได้รับการยืนยัน'],
  ['auth.phase.rejected.detail', '手机端已拒绝本次请求，可以刷新后重试。', '手機端已拒絕本次請求，可以重新整理後重試。', 'The request was declined on your phone. Refresh to try again.', 'La solicitud se rechazó en tu teléfono. Actualiza para volver a intentarlo.', 'スマートフォンでリクエストが拒否されました。更新して再試行できます。', '휴대폰에서 요청이 거부되었습니다. 새로 고쳐 다시 시도하세요.', 'คำขอถูกปฏิเสธบนโทรศัพท์ รีเฟรชเพื่อลองอีกครั้ง'],
  ['auth.phase.unavailable.title', '扫码暂时不可用', '掃碼暫時無法使用', 'QR sign-in is temporarily unavailable', 'El inicio de sesión con QR no está disponible por ahora', 'QR ログインは一時的に利用できません', 'QR 로그인을 일시적으로 사용할 수 없습니다', 'การเข้าสู่ระบบด้วย QR ไม่พร้อมใช้งานชั่วคราว'],
  ['auth.phase.unavailable.detail', '请改用手机号或邮箱继续；已有账号会直接登录，新用户验证后会自动注册。', '請改用手機號碼或電子郵件繼續；已有帳號會直接登入，新使用者驗證後會自動註冊。', 'Use phone or email instead. Existing accounts sign in; new users are registered after verification.', 'Usa el teléfono o el correo. Las cuentas existentes inician sesión; los usuarios nuevos se registran tras la verificación.', '電話番号またはメールをご利用ください。既存のアカウントはそのままログインし、新規ユーザーは認証後に登録されます。', '휴대폰 번호나 이메일을 이용하세요. 기존 계정은 바로 로그인되고 신규 사용자는 인증 후 가입됩니다.', 'โปรดใช้โทรศัพท์หรืออีเมลแทน บัญชีที่มีอยู่จะเข้าสู่ระบบทันที ผู้ใช้ใหม่จะได้รับการลงทะเบียนหลังยืนยันตัวตน'],
  ['auth.phase.preview.title', '扫码登录界面预览', '掃碼登入介面預覽', 'QR sign-in preview', 'Vista previa del inicio de sesión con QR', 'QR ログイン画面のプレビュー', 'QR 로그인 화면 미리보기', 'ตัวอย่างหน้าจอเข้าสู่ระบบด้วย QR'],
  ['auth.phase.preview.detail', '真实二维码只在安全的桌面客户端内生成，浏览器预览中不会创建。', '真實 QR 碼只在安全的桌面用戶端內產生，瀏覽器預覽中不會建立。', 'A real QR code is created only inside the secure desktop app, never in a browser preview.', 'El código QR real solo se crea dentro de la aplicación de escritorio segura, nunca en una vista previa del navegador.', '実際の QR コードは安全なデスクトップアプリ内でのみ作成され、ブラウザのプレビューでは作成されません。', '실제 QR 코드는 안전한 데스크톱 앱 안에서만 만들어지며 브라우저 미리보기에서는 만들어지지 않습니다.', 'รหัส QR จริงจะสร้างขึ้นภายในแอปเดสก์ท็อปที่ปลอดภัยเท่านั้น และจะไม่สร้างในตัวอย่างบนเบราว์เซอร์'],
  ['auth.expiry', '二维码 {{time}} 后失效', 'QR 碼將於 {{time}} 後失效', 'Code expires in {{time}}', 'El código caduca en {{time}}', 'コードの有効期限まで残り {{time}}', '코드 만료까지 {{time}}', 'รหัสจะหมดอายุใน {{time}}'],
  ['auth.retry', '重试', '重試', 'Try again', 'Reintentar', '再試行', '다시 시도', 'ลองอีกครั้ง'],
  ['auth.enter', '进入工作台', '進入工作台', 'Go to workspace', 'Ir al espacio de trabajo', 'ワークスペースへ', '워크스페이스로 이동', 'ไปที่พื้นที่ทำงาน'],

  // E-mail and phone tabs.
  ['auth.form.email', '邮箱', '電子郵件', 'Email', 'Correo electrónico', 'メールアドレス', '이메일', 'อีเมล'],
  ['auth.form.phone', '手机号', '手機號碼', 'Phone number', 'Número de teléfono', '電話番号', '휴대폰 번호', 'หมายเลขโทรศัพท์'],
  ['auth.form.mainlandOnly', '目前仅支持中国大陆手机号', '目前僅支援中國大陸手機號碼', 'Only mainland China mobile numbers are supported for now.', 'Por ahora solo se admiten números móviles de China continental.', '現在は中国本土の携帯電話番号のみ対応しています。', '현재 중국 본토 휴대폰 번호만 지원합니다.', 'ขณะนี้รองรับเฉพาะหมายเลขโทรศัพท์มือถือในจีนแผ่นดินใหญ่'],
  ['auth.form.emailPlaceholder', '请输入邮箱地址', '請輸入電子郵件地址', 'you@example.com', 'tu@ejemplo.com', 'メールアドレスを入力', '이메일 주소 입력', 'กรอกอีเมล'],
  ['auth.form.phonePlaceholder', '请输入手机号', '請輸入手機號碼', 'Mobile number', 'Número de móvil', '携帯電話番号を入力', '휴대폰 번호 입력', 'กรอกหมายเลขโทรศัพท์'],
  ['auth.form.code', '验证码', '驗證碼', 'Verification code', 'Código de verificación', '認証コード', '인증 코드', 'รหัสยืนยัน'],
  ['auth.form.codePlaceholder', '请输入验证码', '請輸入驗證碼', 'Enter the code', 'Introduce el código', 'コードを入力', '코드 입력', 'กรอกรหัส'],
  ['auth.form.sendCode', '获取验证码', '取得驗證碼', 'Send code', 'Enviar código', 'コードを送信', '코드 받기', 'ส่งรหัส'],
  ['auth.form.sending', '发送中…', '傳送中…', 'Sending…', 'Enviando…', '送信中…', '보내는 중…', 'กำลังส่ง…'],
  ['auth.form.resendIn', '{{count}} 秒后重发', '{{count}} 秒後重新傳送', 'Resend in {{count}}s', 'Reenviar en {{count}} s', '{{count}} 秒後に再送信', '{{count}}초 후 재전송', 'ส่งอีกครั้งใน {{count}} วินาที'],
  ['auth.form.codeSent', '验证码已发送', '驗證碼已傳送', 'Verification code sent', 'Código de verificación enviado', '認証コードを送信しました', '인증 코드를 보냈습니다', 'ส่งรหัสยืนยันแล้ว'],
  ['auth.form.termsPrefix', '我已阅读并同意', '我已閱讀並同意', 'I have read and agree to the', 'He leído y acepto el', '次の内容を読み、同意します：', '다음을 읽고 동의합니다:', 'ฉันได้อ่านและยอมรับ'],
  ['auth.form.agreement', '《用户协议》', '《使用者條款》', 'User Agreement', 'Acuerdo de usuario', '利用規約', '이용 약관', 'ข้อตกลงผู้ใช้'],
  ['auth.form.and', '与', '與', 'and the', 'y la', 'および', '및', 'และ'],
  ['auth.form.privacy', '《隐私政策》', '《隱私權政策》', 'Privacy Policy', 'Política de privacidad', 'プライバシーポリシー', '개인정보 처리방침', 'นโยบายความเป็นส่วนตัว'],
  ['auth.form.signingIn', '登录中…', '登入中…', 'Signing in…', 'Iniciando sesión…', 'ログイン中…', '로그인 중…', 'กำลังเข้าสู่ระบบ…'],
  ['auth.form.emailAutoRegister', '已有账号直接登录，新邮箱验证后自动注册。', '已有帳號直接登入，新的電子郵件驗證後自動註冊。', 'Existing accounts sign in; a new email address is registered after verification.', 'Las cuentas existentes inician sesión; un correo nuevo se registra tras la verificación.', '既存のアカウントはそのままログインし、新しいメールアドレスは認証後に自動で登録されます。', '기존 계정은 바로 로그인되고, 새 이메일은 인증 후 자동으로 가입됩니다.', 'บัญชีที่มีอยู่จะเข้าสู่ระบบทันที อีเมลใหม่จะได้รับการลงทะเบียนหลังยืนยัน'],
  ['auth.form.phoneAutoRegister', '已有账号直接登录，新手机号验证后自动注册。', '已有帳號直接登入，新的手機號碼驗證後自動註冊。', 'Existing accounts sign in; a new phone number is registered after verification.', 'Las cuentas existentes inician sesión; un número nuevo se registra tras la verificación.', '既存のアカウントはそのままログインし、新しい電話番号は認証後に自動で登録されます。', '기존 계정은 바로 로그인되고, 새 휴대폰 번호는 인증 후 자동으로 가입됩니다.', 'บัญชีที่มีอยู่จะเข้าสู่ระบบทันที หมายเลขใหม่จะได้รับการลงทะเบียนหลังยืนยัน'],
  ['auth.form.codeSecurity', '验证码仅用于本次登录，请勿告诉他人', '驗證碼僅用於本次登入，請勿告訴他人', 'The code is for this sign-in only. Never share it.', 'El código solo sirve para este inicio de sesión. No lo compartas.', 'コードは今回のログイン専用です。他人に教えないでください。', '코드는 이번 로그인에만 사용됩니다. 다른 사람에게 알려 주지 마세요.', 'รหัสนี้ใช้สำหรับการเข้าสู่ระบบครั้งนี้เท่านั้น อย่าบอกผู้อื่น'],
  ['auth.form.accountSync', '同一账号会同步会员、泓贝、档案与报告', '同一帳號會同步會員、泓貝、檔案與報告', 'The same account syncs membership, credits, records, and reports.', 'La misma cuenta sincroniza la membresía, los créditos, los registros y los informes.', '同じアカウントで会員資格、泓貝、記録、レポートを同期します。', '같은 계정으로 멤버십, 홍베, 기록, 보고서가 동기화됩니다.', 'บัญชีเดียวกันจะซิงค์สมาชิก เครดิต ระเบียน และรายงาน'],

  // Messages of the code form.
  ['auth.form.agreementRequired', '请先阅读并同意用户协议与隐私政策', '請先閱讀並同意使用者條款與隱私權政策', 'Please read and accept the User Agreement and Privacy Policy.', 'Lee y acepta el Acuerdo de usuario y la Política de privacidad.', '利用規約とプライバシーポリシーを読み、同意してください。', '이용 약관과 개인정보 처리방침을 읽고 동의해 주세요.', 'โปรดอ่านและยอมรับข้อตกลงผู้ใช้และนโยบายความเป็นส่วนตัว'],
  ['auth.form.invalidEmail', '请输入有效邮箱', '請輸入有效的電子郵件', 'Enter a valid email address.', 'Introduce un correo electrónico válido.', '有効なメールアドレスを入力してください。', '올바른 이메일 주소를 입력하세요.', 'โปรดกรอกอีเมลที่ถูกต้อง'],
  ['auth.form.invalidPhone', '请输入 9–15 位数字手机号或测试号', '請輸入 9–15 位數字的手機號碼或測試號碼', 'Enter a 9–15 digit phone or test number.', 'Introduce un número de teléfono o de prueba de 9 a 15 dígitos.', '9〜15 桁の電話番号またはテスト番号を入力してください。', '9~15자리 휴대폰 번호 또는 테스트 번호를 입력하세요.', 'โปรดกรอกหมายเลขโทรศัพท์หรือหมายเลขทดสอบ 9–15 หลัก'],
  ['auth.form.invalidCode', '请输入 6 位数字验证码', '請輸入 6 位數字驗證碼', 'Enter a 6-digit verification code.', 'Introduce el código de verificación de 6 dígitos.', '6 桁の認証コードを入力してください。', '6자리 인증 코드를 입력하세요.', 'โปรดกรอกรหัสยืนยัน 6 หลัก'],
  ['auth.form.sendFailed', '验证码发送失败，请重试', '驗證碼傳送失敗，請重試', 'Could not send the code. Try again.', 'No se pudo enviar el código. Inténtalo de nuevo.', 'コードを送信できませんでした。もう一度お試しください。', '코드를 보내지 못했습니다. 다시 시도하세요.', 'ส่งรหัสไม่สำเร็จ โปรดลองอีกครั้ง'],
  ['auth.form.loginFailed', '登录失败，请重试', '登入失敗，請重試', 'Sign-in failed. Try again.', 'No se pudo iniciar sesión. Inténtalo de nuevo.', 'ログインできませんでした。もう一度お試しください。', '로그인하지 못했습니다. 다시 시도하세요.', 'เข้าสู่ระบบไม่สำเร็จ โปรดลองอีกครั้ง'],
  ['auth.form.desktopOnly', '请在岚穹桌面客户端中完成登录', '請在嵐穹桌面用戶端中完成登入', 'Complete sign-in in the Tevrando desktop app.', 'Completa el inicio de sesión en la aplicación de escritorio de Tevrando.', 'Tevrando デスクトップアプリでログインを完了してください。', 'Tevrando 데스크톱 앱에서 로그인을 완료하세요.', 'โปรดเข้าสู่ระบบให้เสร็จในแอปเดสก์ท็อป Tevrando'],
  ['auth.form.networkError', '无法连接登录服务，请检查网络后重试', '無法連線登入服務，請檢查網路後重試', 'Could not reach the sign-in service. Check your connection.', 'No se pudo conectar con el servicio de inicio de sesión. Revisa tu conexión.', 'ログインサービスに接続できません。ネットワークを確認してください。', '로그인 서비스에 연결할 수 없습니다. 네트워크를 확인하세요.', 'เชื่อมต่อบริการเข้าสู่ระบบไม่ได้ โปรดตรวจสอบการเชื่อมต่อ'],
  ['auth.form.alreadySending', '验证码正在发送，请稍候', '驗證碼正在傳送，請稍候', 'A code is already being sent.', 'Ya se está enviando un código.', 'コードを送信中です。しばらくお待ちください。', '코드를 보내는 중입니다. 잠시 기다려 주세요.', 'กำลังส่งรหัสอยู่ โปรดรอสักครู่'],
  ['auth.form.alreadySigningIn', '登录正在进行，请稍候', '登入正在進行，請稍候', 'Sign-in is already in progress.', 'Ya hay un inicio de sesión en curso.', 'ログイン処理中です。しばらくお待ちください。', '로그인이 진행 중입니다. 잠시 기다려 주세요.', 'กำลังเข้าสู่ระบบอยู่ โปรดรอสักครู่'],
  ['auth.form.legalOpenFailed', '无法打开协议页面，请前往岚穹官网查看', '無法開啟條款頁面，請前往嵐穹官網查看', 'Could not open the agreement page. Please read it on the Tevrando website.', 'No se pudo abrir la página del acuerdo. Consúltala en el sitio web de Tevrando.', '規約のページを開けませんでした。Tevrando のウェブサイトでご確認ください。', '약관 페이지를 열 수 없습니다. Tevrando 웹사이트에서 확인하세요.', 'เปิดหน้าข้อตกลงไม่สำเร็จ โปรดอ่านบนเว็บไซต์ Tevrando'],
];

/** The singular forms of the counted texts above. */
export const AUTH_SINGULARS: readonly SingularRow[] = [
  ['auth.form.resendIn', 'Resend in {{count}}s', 'Reenviar en {{count}} s'],
];
