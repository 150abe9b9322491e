<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CFrameWnd</name>
    <message>
        <source>Menu Bar</source>
        <translation>菜单栏</translation>
    </message>
</context>
<context>
    <name>CSingleDocTemplate</name>
    <message>
        <source>Failed to create empty document.</source>
        <translation>未能创建空文档。</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>无标题</translation>
    </message>
</context>
<context>
    <name>CStatusBar</name>
    <message>
        <source>Status Bar</source>
        <translation>状态栏</translation>
    </message>
    <message>
        <source>Resize the Window</source>
        <translation>调整窗口大小</translation>
    </message>
</context>
<context>
    <name>CToolBar</name>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>More Buttons</source>
        <translation>更多按钮</translation>
    </message>
</context>
<context>
    <name>CWinApp</name>
    <message>
        <source>The printer name is empty: /pt needs a file and the name of a printer.</source>
        <translation>打印机名称为空：/pt 需要一个文件和一台打印机的名称。</translation>
    </message>
    <message>
        <source>There is no file to print.</source>
        <translation>没有要打印的文件。</translation>
    </message>
    <message>
        <source>%1 has been changed by another program since it was opened or saved here.
Do you want to replace it?</source>
        <translation>%1 在此处打开或保存之后已被另一个程序更改。
要替换它吗？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
</context>
<context>
    <name>FloatingToolBar</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>PictureSizeOption</name>
    <message>
        <source>&amp;Actual pixels at the paper&apos;s corner</source>
        <translation>原始像素，放在纸张左上角(&amp;A)</translation>
    </message>
    <message>
        <source>F&amp;it to the printable area</source>
        <translation>适合可打印区域(&amp;I)</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
</context>
<context>
    <name>PrintSetupDialog</name>
    <message>
        <source>&amp;Portrait</source>
        <translation>纵向(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Landscape</source>
        <translation>横向(&amp;L)</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>Print to File (PDF)</source>
        <translation>打印到文件 (PDF)</translation>
    </message>
    <message>
        <source>P&amp;rinter:</source>
        <translation>打印机(&amp;R)：</translation>
    </message>
    <message>
        <source>P&amp;aper:</source>
        <translation>纸张(&amp;A)：</translation>
    </message>
    <message>
        <source>Orientation:</source>
        <translation>方向：</translation>
    </message>
</context>
<context>
    <name>PrintSpooler</name>
    <message>
        <source>the print spooler at %1 cannot be reached</source>
        <translation>无法连接 %1 处的打印后台程序</translation>
    </message>
    <message>
        <source>the print spooler at %1 %2</source>
        <translation>%1 处的打印后台程序%2</translation>
    </message>
    <message>
        <source>its answer is not HTTP</source>
        <translation>其应答不是 HTTP</translation>
    </message>
    <message>
        <source>its answer is not a print spooler&apos;s</source>
        <translation>其应答不是打印后台程序的应答</translation>
    </message>
    <message>
        <source>did not answer properly: %1</source>
        <translation>未正确应答：%1</translation>
    </message>
    <message>
        <source>asks for a password (HTTP status %1, %2)</source>
        <translation>要求提供密码（HTTP 状态 %1，%2）</translation>
    </message>
    <message>
        <source>asks for encryption (HTTP status %1, %2)</source>
        <translation>要求加密连接（HTTP 状态 %1，%2）</translation>
    </message>
    <message>
        <source>it answered with HTTP status %1, %2</source>
        <translation>应答了 HTTP 状态 %1，%2</translation>
    </message>
    <message>
        <source>it closed the connection without an answer</source>
        <translation>未应答即关闭了连接</translation>
    </message>
    <message>
        <source>the connection failed (%1)</source>
        <translation>连接失败（%1）</translation>
    </message>
    <message>
        <source>did not answer within %1 seconds</source>
        <translation>未在 %1 秒内应答</translation>
    </message>
</context>
<context>
    <name>PrinterSetup</name>
    <message>
        <source>The printer %1 cannot be used: %2.</source>
        <translation>无法使用打印机 %1：%2。</translation>
    </message>
    <message>
        <source>The printer %1 is not installed.</source>
        <translation>未安装打印机 %1。</translation>
    </message>
    <message>
        <source>No printer is the default: name one with /pt, or choose one in the print dialog.</source>
        <translation>没有默认打印机：请用 /pt 指定一台，或在打印对话框中选择一台。</translation>
    </message>
    <message>
        <source>the print spooler at %1 %2</source>
        <translation>%1 处的打印后台程序%2</translation>
    </message>
    <message>
        <source>no print spooler is running at %1</source>
        <translation>%1 处没有正在运行的打印后台程序</translation>
    </message>
    <message>
        <source>the print spooler at %1 cannot be reached</source>
        <translation>无法连接 %1 处的打印后台程序</translation>
    </message>
</context>
<context>
    <name>ViewPrinter</name>
    <message>
        <source>Failed to start print job.</source>
        <translation>未能开始打印作业。</translation>
    </message>
    <message>
        <source>Sent to the printer %1 as job %2; the printer is stopped, so the job waits in its queue.</source>
        <translation>已作为作业 %2 发送到打印机 %1；打印机已停止，作业在其队列中等待。</translation>
    </message>
    <message>
        <source>Sent to the printer %1 as job %2.</source>
        <translation>已作为作业 %2 发送到打印机 %1。</translation>
    </message>
    <message>
        <source>Printed to %1</source>
        <translation>已打印到 %1</translation>
    </message>
    <message>
        <source>The print spooler at %1 %2.</source>
        <translation>%1 处的打印后台程序%2。</translation>
    </message>
    <message>
        <source>Printed to %1; the print spooler at %2 cannot be reached.</source>
        <translation>已打印到 %1；无法连接 %2 处的打印后台程序。</translation>
    </message>
    <message>
        <source>The printer %1 did not take the job: %2.</source>
        <translation>打印机 %1 未接受该作业：%2。</translation>
    </message>
</context>
</TS>
